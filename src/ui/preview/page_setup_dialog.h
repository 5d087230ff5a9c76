#pragma once
// Paper, orientation and margins of the report, edited before it is
// prepared again.

#include "preview/preview_host.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace sestava::preview {

class PageSetupDialog : public QDialog {
    Q_OBJECT
public:
    PageSetupDialog(const PageSettings& settings, QWidget* parent = nullptr);
    PageSettings settings() const;

private:
    void paperChosen(int index);

    QComboBox* m_paper;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QDoubleSpinBox* m_margins[4];
};

} // namespace sestava::preview
