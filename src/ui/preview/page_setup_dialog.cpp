#include "preview/page_setup_dialog.h"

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

struct Paper {
    const char16_t* name;
    const char16_t* caption;
    double width, height; // mm, portrait
};
constexpr Paper papers[] = {
    {u"A4", u"A4 (210 × 297 mm)", 210.0, 297.0},
    {u"A5", u"A5 (148 × 210 mm)", 148.0, 210.0},
    {u"A3", u"A3 (297 × 420 mm)", 297.0, 420.0},
    {u"Letter", u"Letter (216 × 279 mm)", 215.9, 279.4},
    {u"Legal", u"Legal (216 × 356 mm)", 215.9, 355.6},
};
constexpr int customIndex = int(std::size(papers));

QDoubleSpinBox* millimetres(double value, double max, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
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
    for (const Paper& p : papers)
        m_paper->addItem(QString::fromUtf16(p.caption), QString::fromUtf16(p.name));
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
    m_landscape = new QRadioButton(u"Na &šířku"_s, orientationBox);
    (settings.landscape ? m_landscape : m_portrait)->setChecked(true);
    orientationRow->addWidget(m_portrait);
    orientationRow->addWidget(m_landscape);
    layout->addWidget(orientationBox);

    auto* marginBox = new QGroupBox(u"Okraje"_s, this);
    auto* marginForm = new QFormLayout(marginBox);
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

    int index = customIndex;
    for (int i = 0; i < customIndex; ++i)
        if (settings.paperName == QString::fromUtf16(papers[i].name))
            index = i;
    m_paper->setCurrentIndex(index);
    paperChosen(index);
    connect(m_paper, &QComboBox::currentIndexChanged, this, &PageSetupDialog::paperChosen);
}

void PageSetupDialog::paperChosen(int index)
{
    const bool custom = index == customIndex;
    m_width->setEnabled(custom);
    m_height->setEnabled(custom);
    if (!custom) {
        m_width->setValue(papers[index].width);
        m_height->setValue(papers[index].height);
    }
}

PageSettings PageSetupDialog::settings() const
{
    PageSettings s;
    s.paperName = m_paper->currentData().toString();
    s.paperSize = QSizeF(m_width->value(), m_height->value());
    s.landscape = m_landscape->isChecked();
    s.margins = QMarginsF(m_margins[0]->value(), m_margins[1]->value(), m_margins[2]->value(), m_margins[3]->value());
    return s;
}

} // namespace sestava::preview
