// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "common/JsonReader.h"
#include "reports/layout/ReportDefinition.h"

// The names under which a report definition's enumerations are written in its JSON.
namespace ReportDefinitionNames {

using BK = ReportBand::Kind;
// Reader and writer both go through these tables: the reader turns names into values and the
// writer turns values into names. Renaming an entry therefore makes stored layouts that use the
// old name unreadable. The second template argument is the number of pairs listed.
inline constexpr JsonNames<BK, 9> BandKinds{{{BK::Title, "title"},
                                  {BK::PageHeader, "pageHeader"},
                                  {BK::ColumnHeader, "columnHeader"},
                                  {BK::GroupHeader, "groupHeader"},
                                  {BK::Detail, "detail"},
                                  {BK::DetailChild, "detailChild"},
                                  {BK::GroupFooter, "groupFooter"},
                                  {BK::Summary, "summary"},
                                  {BK::PageFooter, "pageFooter"}}};

using EK = ReportElement::Kind;
// Twenty pairs for nineteen kinds: EK::Text appears under both "label" and "text".
inline constexpr JsonNames<EK, 20> ElementKinds{{{EK::Text, "label"},
                                      {EK::Field, "dataText"},
                                      {EK::MoneyField, "moneyText"},
                                      {EK::YesNoField, "yesNoText"},
                                      {EK::Count, "count"},
                                      {EK::Sum, "sum"},
                                      {EK::PrintDate, "printDate"},
                                      {EK::PageNumber, "pageNumber"},
                                      {EK::Picture, "dataImage"},
                                      {EK::Memo, "dataMemo"},
                                      {EK::Calculated, "calculatedValue"},
                                      {EK::Image, "image"},
                                      {EK::Shape, "shape"},
                                      {EK::Line, "line"},
                                      {EK::RichText, "dataRichText"},
                                      {EK::Calculation, "dataCalculation"},
                                      {EK::Region, "region"},
                                      {EK::SystemVariable, "systemVariable"},
                                      {EK::Variable, "variable"},
                                      {EK::Text, "text"}}}; // an older name of "label", read only

using SC = ReportElement::Scope;
inline constexpr JsonNames<SC, 3> Scopes{{{SC::Group, "group"}, {SC::Report, "report"}, {SC::Page, "page"}}};

using AG = ReportElement::Aggregate;
// "sum" and "count" also appear in ElementKinds. Each table is looked up only under its own key,
// "aggregate" here and "kind" there, so the names do not clash.
inline constexpr JsonNames<AG, 5> Aggregates{{{AG::Sum, "sum"},
                                   {AG::Count, "count"},
                                   {AG::Minimum, "minimum"},
                                   {AG::Maximum, "maximum"},
                                   {AG::Average, "average"}}};

using SY = ReportElement::System;
// Read and written under "variable". "printDate" and "pageNumber" double as element kind names and
// are kept apart the same way.
inline constexpr JsonNames<SY, 7> Systems{{{SY::PrintDate, "printDate"},
                                {SY::PrintTime, "printTime"},
                                {SY::PageNumber, "pageNumber"},
                                {SY::PageCount, "pageCount"},
                                {SY::PageNofM, "pageNofM"},
                                {SY::ReportName, "reportName"},
                                {SY::CollectionName, "collectionName"}}};

using SK = ReportShape::Kind;
// Shape and format kinds, unlike element and band kinds, are left out of the document when they
// equal their default.
inline constexpr JsonNames<SK, 5> ShapeKinds{{{SK::Rectangle, "rectangle"},
                                   {SK::RoundedRectangle, "roundedRectangle"},
                                   {SK::Ellipse, "ellipse"},
                                   {SK::HorizontalLine, "horizontalLine"},
                                   {SK::VerticalLine, "verticalLine"}}};

using FK = ReportDisplayFormat::Kind;
inline constexpr JsonNames<FK, 4> FormatKinds{
    {{FK::AsIs, "asIs"}, {FK::Money, "money"}, {FK::Date, "date"}, {FK::Number, "number"}}};

using OR = QPageLayout::Orientation;
inline constexpr JsonNames<OR, 2> Orientations{{{QPageLayout::Portrait, "portrait"}, {QPageLayout::Landscape, "landscape"}}};

// Entry order is the order in which the writer lists set flags, so reordering changes the written
// bytes. A flag with no entry, such as Qt::AlignAbsolute, is never written, and Qt::AlignCenter
// comes out as its two halves.
inline constexpr JsonNames<Qt::AlignmentFlag, 7> AlignmentFlags{{{Qt::AlignLeft, "left"},
                                                      {Qt::AlignRight, "right"},
                                                      {Qt::AlignHCenter, "hcenter"},
                                                      {Qt::AlignJustify, "justify"},
                                                      {Qt::AlignTop, "top"},
                                                      {Qt::AlignBottom, "bottom"},
                                                      {Qt::AlignVCenter, "vcenter"}}};

// The writer lists sides in this order as well, so a full border is written as left, top, right,
// bottom.
inline constexpr JsonNames<ReportBorder::Side, 4> BorderSides{{{ReportBorder::Left, "left"},
                                                    {ReportBorder::Top, "top"},
                                                    {ReportBorder::Right, "right"},
                                                    {ReportBorder::Bottom, "bottom"}}};

} // namespace ReportDefinitionNames
