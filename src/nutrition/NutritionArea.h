#pragma once

// The nutrition-care area: care plans, dietary instructions, tube feeding,
// the enteral-feeding census, the laboratory results and the diet guide.
void registerNutritionArea();

