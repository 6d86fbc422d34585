#pragma once

class ReportDesigner;

// What the designer of a receipt learns of receipts.

// "恢复默认格式" puts back the layout the program ships for the file.
void offerShippedLayout(ReportDesigner &designer, const char *templateFile);

// A layout without a data band on the link prints no bill at all: it is
// saved only when the user says so, knowing it.
void guardBillBand(ReportDesigner &designer, const char *dataLink);
