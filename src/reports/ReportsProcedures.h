#pragma once

// The stored procedures of the report area: the diet lists by station,
// colour and room class, the census summary the diet-list reports read, and
// the census procedures behind the census reports. Safe to call more than once.
void registerReportsProcedures();
