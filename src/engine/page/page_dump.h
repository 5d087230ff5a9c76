#pragma once
// A plain-text dump of a prepared report, for golden tests and `sestava dump`.
// Stable and diffable: one line per page and per primitive, numbers in mm with
// one decimal, texts in double quotes (\" \\ and \n escaped).
//
//   page 1 210.0x297.0
//     frame Ramecek [10.0,10.0 190.0x8.0]
//     text Nadpis [10.0,10.0 190.0x8.0] "Přehled plateb"
//       run 0.5,4.6 "Přehled plateb"
//     text Strana [10.0,281.0 190.0x6.0] deferred "Strana 1 z 3"
//     line Cara [10.0,20.0 190.0x0.0]
//     shape Kruh [20.0,30.0 10.0x10.0] ellipse
//     path Kod [20.0,50.0 40.0x15.0]
//     image Logo [150.0,10.0 40.0x20.0]
//     link Odkaz [10.0,60.0 50.0x5.0] "https://example.org"
//     link Obsah [10.0,70.0 50.0x5.0] page 3
//
// Page numbers count from 1. After the kind comes the template object's name
// ("-" when it has none) and the box (left,top widthxheight). A text lists its
// whole text (lines joined by \n), then one `run x,baseline "text"` line per
// run, in frame coordinates; a text with rotation adds `rotation 90` before
// the text. A deferred text ("Strana X z Y") is shown resolved with the
// report's page total and without runs, because its runs are laid out only
// when it is drawn. Where the runs of a text differ in style, each run line
// adds its font, underline and strike, and its colour:
//       run 0.5,4.6 "tučně" font "Liberation Sans" 10 bold #000000
// Shape kinds: rectangle, rounded, ellipse, triangle, diamond.

#include "page/prepared_report.h"

#include <QString>

#include <functional>

namespace sestava::page {

QString dumpPreparedReport(const PreparedReport& report);
// The same dump page by page into `write`, so that a long report is never
// held whole in memory; stops and returns false when `write` does.
bool dumpPreparedReport(const PreparedReport& report, const std::function<bool(const QString&)>& write);
// One page, numbered `pageNumber` (from 1), with `totalPages` for deferred
// text; runs name their font from `fonts`' table, or by number without it.
QString dumpPage(const PreparedPage& page, int pageNumber, int totalPages, const PreparedReport* fonts = nullptr);

} // namespace sestava::page
