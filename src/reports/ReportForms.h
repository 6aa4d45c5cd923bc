#pragma once

// Registers the report prompts of this area with the main window's form
// registry ("frmSelectDate", ...). Safe to call more than once.
void registerReportForms();
