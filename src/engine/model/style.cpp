/*
 * Starts a style with the shared default font, Arial 10 pt, and no fill or frame.
 */
#include "model/style.h"

namespace sestava {

Style::Style(QObject* parent) : ReportItem(parent), font(text_form::defaultFont()) {}

} // namespace sestava
