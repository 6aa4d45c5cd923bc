#pragma once

// The report area: the report commands, their prompts and the viewer window.
void registerReportsArea();
