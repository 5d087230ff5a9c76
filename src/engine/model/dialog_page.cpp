/*
 * Lists the controls below a dialog page or a group box and decides what either may hold. Each
 * list is built afresh from the QObject children on every call, so it follows child order.
 */
#include "model/dialog_page.h"

#include "model/dialog_controls.h"

namespace sestava {

namespace {

void collectValueControls(const ReportItem& parent, std::vector<DialogValueControl*>& out)
{
    for (DialogControl* control : parent.childItems<DialogControl>()) {
        if (auto* valued = qobject_cast<DialogValueControl*>(control))
            out.push_back(valued);
        // A control goes in before its own children: value controls A, a box holding B, then C
        // give A, B, C.
        collectValueControls(*control, out);
    }
}

} // namespace

std::vector<DialogControl*> DialogPage::controls() const
{
    return childItems<DialogControl>();
}

std::vector<DialogValueControl*> DialogPage::valueControls() const
{
    std::vector<DialogValueControl*> out;
    collectValueControls(*this, out);
    return out;
}

bool DialogPage::acceptsChild(const ReportItem& child) const
{
    return qobject_cast<const DialogControl*>(&child) != nullptr;
}

DialogControl::DialogControl(QObject* parent) : ReportItem(parent) {}

std::vector<DialogControl*> DialogGroupBox::controls() const
{
    return childItems<DialogControl>();
}

bool DialogGroupBox::acceptsChild(const ReportItem& child) const
{
    return qobject_cast<const DialogControl*>(&child) != nullptr;
}

} // namespace sestava
