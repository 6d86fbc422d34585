#pragma once
#include "platform/report/report_template.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The template file: XML of our own, one element per page, band and object,
// attributes in millimetres and points, written so that a diff shows what
// changed.
//
//   <report version="1">
//     <page name="Page1" width="210" height="297" margins="10 10 10 10" grows="true">
//       <band kind="MasterData" name="MasterData1" height="99" link="DB1">
//         <text name="Memo1" rect="0 0 60 8" font-size="12" bold="true" italic="true" fit="wrap" align="center vcenter"
//               format="#,##0.00" frame="left top right bottom" frame-width="0.3">[DB1."合计金额"]</text>
//         <line name="Line1" rect="0 9 190 0" line-width="0.5"/>
//         <rect name="Shape1" rect="0 0 190 99"/>
//       </band>
//     </page>
//   </report>
//
// A text's fit is shrink (the default), wrap or clip; wrap="true", as older
// files say it, reads as fit="wrap".
// A line runs from the top left of its rect to the bottom right, so its
// width or height may be negative. Attributes at their default are left out.
// Characters XML cannot hold (control characters other than tab and line
// breaks) are left out of texts.
namespace report {

// The template in the text, or nothing and a short explanation that names
// the line ("第3行：…").
std::optional<ReportTemplate> readTemplate(const QByteArray &xml, QString *problem);
QByteArray writeTemplate(const ReportTemplate &layout);

} // namespace report
