/*
 * Lets the user edit paper, orientation and margins, starting from the given settings and
 * returning new ones from settings(). The paper list ends with a custom entry, and paperChosen()
 * ties the list to the two size fields: a known format fills and locks them, the custom entry
 * opens them. The constructor calls it once by hand before connecting it, so the fields match the
 * list from the start.
 */
#include "preview/page_setup_dialog.h"

#include "model/report_page.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace sestava::preview {
namespace {

// The custom entry is added right after the known formats, so its index equals their count. The
// order of the addItem() calls must keep this true.
int customIndex()
{
    return int(paperFormats().size());
}

QDoubleSpinBox* millimetres(double value, double max, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // Czech decimal comma whatever the process locale is.
    box->setLocale(QLocale(QLocale::Czech, QLocale::Czechia));
    // Values outside the range are clamped and one decimal is kept: 215.94 becomes 215.9, and a
    // negative value becomes 0.
    box->setRange(0.0, max);
    box->setDecimals(1);
    box->setSuffix(u" mm"_s);
    box->setValue(value);
    return box;
}

} // namespace

PageSetupDialog::PageSetupDialog(const PageSettings& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"Vzhled stránky"_s);
    auto* layout = new QVBoxLayout(this);

    auto* paperBox = new QGroupBox(u"Papír"_s, this);
    auto* paperForm = new QFormLayout(paperBox);
    m_paper = new QComboBox(paperBox);
    // Entries follow the order of paperFormats(), because paperChosen() uses the combo index to
    // look up the format. The caption shows whole millimetres, so 215.9 reads as 216, while the
    // size fields get the exact number.
    for (const PaperFormat& p : paperFormats())
        m_paper->addItem(u"%1 (%2 × %3 mm)"_s.arg(QString::fromUtf16(p.name)).arg(qRound(p.width)).arg(qRound(p.height)),
                         QString::fromUtf16(p.name));
    // The empty name marks a custom size; settings() returns it as paperName.
    m_paper->addItem(u"Vlastní"_s, QString());
    m_width = millimetres(settings.paperSize.width(), 2000.0, paperBox);
    m_height = millimetres(settings.paperSize.height(), 2000.0, paperBox);
    paperForm->addRow(u"&Formát:"_s, m_paper);
    paperForm->addRow(u"Šíř&ka:"_s, m_width);
    paperForm->addRow(u"&Výška:"_s, m_height);
    layout->addWidget(paperBox);

    auto* orientationBox = new QGroupBox(u"Orientace"_s, this);
    auto* orientationRow = new QHBoxLayout(orientationBox);
    m_portrait = new QRadioButton(u"Na &výšku"_s, orientationBox);
    // Radio buttons of one parent exclude each other, so checking one is enough to clear the
    // other.
    m_landscape = new QRadioButton(u"Na &šířku"_s, orientationBox);
    (settings.landscape ? m_landscape : m_portrait)->setChecked(true);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);
    layout->addWidget(orientationBox);

    auto* marginBox = new QGroupBox(u"Okraje"_s, this);
    auto* marginForm = new QFormLayout(marginBox);
    // The order left, top, right, bottom must match the captions here and the QMarginsF built in
    // settings().
    const double values[4] = {settings.margins.left(), settings.margins.top(), settings.margins.right(),
                              settings.margins.bottom()};
    const char16_t* captions[4] = {u"&Levý:", u"&Horní:", u"&Pravý:", u"&Dolní:"};
    for (int i = 0; i < 4; ++i) {
        m_margins[i] = millimetres(values[i], 500.0, marginBox);
        marginForm->addRow(QString::fromUtf16(captions[i]), m_margins[i]);
    }
    layout->addWidget(marginBox);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    int index = m_paper->findData(settings.paperName);
    // A name missing from the list, or an empty one, selects the custom entry and keeps the size
    // that was passed in.
    if (index < 0 || settings.paperName.isEmpty())
        index = customIndex();
    m_paper->setCurrentIndex(index);
    // Called directly because setCurrentIndex() signals nothing when the index stays the same. For
    // a known format this replaces the passed size with the format's own.
    paperChosen(index);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);
}

void PageSetupDialog::paperChosen(int index)
{
    const bool custom = index >= customIndex();
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    if (!custom) {
        m_width->setValue(paperFormats()[index].width);
        m_height->setValue(paperFormats()[index].height);
    }
}

PageSettings PageSetupDialog::settings() const
{
    PageSettings s;
    s.paperName = m_paper->currentData().toString();
    // Width and height are returned as shown; choosing landscape does not swap them here.
    s.paperSize = QSizeF(m_width->value(), m_height->value());
    s.landscape = m_landscape->isChecked();
    s.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    return s;
}

} // namespace sestava::preview
