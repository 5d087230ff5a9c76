/*
 * Edits colours, fonts, pictures and display formats through dialogs or an editable list of
 * patterns. The colour, font and picture editors do not refresh themselves after a choice: they
 * emit committed, and their caption changes when setValue is called. The colour and font they
 * store serve as the starting point of the dialog. The format editor also accepts typed text, so
 * it remembers what it last showed or committed to avoid emitting the same pattern again.
 */
#include "designer/inspector/chooser_editors.h"

#include "icons/icons.h"
#include "model/value_types.h"

#include <QBuffer>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QToolButton>

namespace sestava::designer {

namespace {

QToolButton* wideButton(QWidget* owner)
{
    auto* button = new QToolButton(owner);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QIcon swatch(const QColor& color)
{
    QPixmap pixmap(16, 16);
    // A new pixmap has undefined content until filled. An invalid colour stands for no colour and
    // gives an empty swatch of the same size, so the caption does not shift.
    pixmap.fill(color.isValid() ? color : QColor(Qt::transparent));
    return QIcon(pixmap);
}

} // namespace

ColorEditor::ColorEditor(QWidget* parent) : ValueEditor(parent), m_button(wideButton(this))
{
    editorLayout(this)->addWidget(m_button);
    auto* menu = new QMenu(m_button);
    menu->addAction(QStringLiteral("Vybrat barvu…"), this, &ColorEditor::choose);
    // An invalid QColor is the committed form of "no colour". It needs its own menu entry because
    // the dialog returns an invalid colour only when cancelled, which choose() ignores.
    menu->addAction(QStringLiteral("Bez barvy"), this, [this] { emit committed(QColor()); });
    m_button->setMenu(menu);
    // The button's body opens the dialog directly and only its arrow opens the menu.
    m_button->setPopupMode(QToolButton::MenuButtonPopup);
    connect(m_button, &QToolButton::clicked, this, &ColorEditor::choose);
}

void ColorEditor::setValue(const QVariant& value, bool mixed)
{
    // Stored even when mixed, so the dialog opens on the colour passed in although the button
    // shows none.
    m_color = value.value<QColor>();
    m_button->setIcon(swatch(mixed ? QColor() : m_color));
    m_button->setText(mixed ? mixedText() : m_color.isValid() ? text_form::fromColor(m_color)
                                                              : QStringLiteral("bez barvy"));
}

void ColorEditor::choose()
{
    // With no current colour the dialog starts from black. The alpha option lets the user pick
    // partly transparent colours.
    const QColor color = QColorDialog::getColor(m_color.isValid() ? m_color : QColor(Qt::black), this,
                                                QStringLiteral("Barva"), QColorDialog::ShowAlphaChannel);
    if (color.isValid())
        emit committed(color);
}

FontEditor::FontEditor(QWidget* parent) : ValueEditor(parent), m_button(wideButton(this))
{
    editorLayout(this)->addWidget(m_button);
    connect(m_button, &QToolButton::clicked, this, &FontEditor::choose);
}

void FontEditor::setValue(const QVariant& value, bool mixed)
{
    m_font = value.value<QFont>();
    m_button->setText(mixed ? mixedText() : text_form::fromFont(m_font));
}

void FontEditor::choose()
{
    // The dialog hands back a font even when cancelled, so only ok tells whether the user accepted
    // one.
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, m_font, this, QStringLiteral("Písmo"));
    if (ok)
        emit committed(font);
}

PictureEditor::PictureEditor(QWidget* parent) : ValueEditor(parent), m_label(new QLabel(this))
{
    auto* layout = editorLayout(this);
    layout->addWidget(m_label, 1);
    auto* load = new QToolButton(this);
    load->setIcon(icons::icon(QStringLiteral("open")));
    load->setToolTip(QStringLiteral("Načíst obrázek ze souboru"));
    auto* clear = new QToolButton(this);
    clear->setText(QStringLiteral("×"));
    clear->setToolTip(QStringLiteral("Odebrat obrázek"));
    layout->addWidget(load);
    layout->addWidget(clear);
    // An empty byte array means no picture, the same state setValue labels as such.
    connect(clear, &QToolButton::clicked, this, [this] { emit committed(QByteArray()); });
    connect(load, &QToolButton::clicked, this, [this] {
        const QString fileName = QFileDialog::getOpenFileName(
            this, QStringLiteral("Obrázek"), {},
            QStringLiteral("Obrázky (*.png *.jpg *.jpeg *.bmp *.gif *.svg *.tif *.tiff);;Všechny soubory (*)"));
        QString error;
        // Cancelling the file dialog gives an empty name and ends quietly. The explicit this-> is
        // needed because the local button named load hides the method.
        if (!fileName.isEmpty() && !this->load(fileName, error))
            QMessageBox::warning(this, QStringLiteral("Obrázek"), error);
    });
}

void PictureEditor::setValue(const QVariant& value, bool mixed)
{
    const QByteArray bytes = value.toByteArray();
    // The size is rounded up to whole kilobytes, so a tiny picture never reads as 0: 1 byte and
    // 1024 bytes both show 1 kB, 1025 bytes show 2 kB.
    if (mixed)
        m_label->setText(mixedText());
    else if (bytes.isEmpty())
        m_label->setText(QStringLiteral("bez obrázku"));
    else
        m_label->setText(QStringLiteral("obrázek, %1 kB").arg((bytes.size() + 1023) / 1024));
}

bool PictureEditor::load(const QString& fileName, QString& error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Soubor %1 nelze otevřít: %2.").arg(fileName, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    QBuffer buffer;
    buffer.setData(bytes);
    // The reader opens the closed buffer itself and, having no file name to go by, judges the
    // format from the bytes.
    QImageReader reader(&buffer);
    // canRead() recognises the format without decoding the whole picture, so it does not prove
    // that the rest of the data is intact.
    if (!reader.canRead()) {
        error = QStringLiteral("Soubor %1 není obrázek, který program umí přečíst. Vyberte soubor PNG, JPEG, "
                               "BMP, GIF, SVG nebo TIFF.")
                    .arg(fileName);
        return false;
    }
    // The file's bytes are passed on as they are, not re-encoded, so format and quality are kept.
    emit committed(bytes);
    return true;
}

DisplayFormatEditor::DisplayFormatEditor(QWidget* parent) : ValueEditor(parent), m_combo(new QComboBox(this))
{
    editorLayout(this)->addWidget(m_combo);
    // Must come before the first use of lineEdit(), which is null for a combo box that is not
    // editable.
    m_combo->setEditable(true);
    // Otherwise pressing Enter would add the typed pattern to the list.
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->addItems({QStringLiteral("#,##0.00"), QStringLiteral("#,##0"), QStringLiteral("0.000"),
                       QStringLiteral("#,##0.00 Kč"), QStringLiteral("d. M. yyyy"), QStringLiteral("dd.MM.yyyy"),
                       QStringLiteral("d. MMMM yyyy"), QStringLiteral("H:mm"), QStringLiteral("H:mm:ss"),
                       QStringLiteral("d. M. yyyy H:mm")});
    // Serves both typing and picking from the list. Picking "H:mm" commits through activated; when
    // the field later loses focus, editingFinished finds the same text in m_shown and emits
    // nothing.
    auto commit = [this] {
        const QString text = m_combo->currentText();
        if (text == m_shown)
            return;
        m_shown = text;
        emit committed(text);
    };
    connect(m_combo->lineEdit(), &QLineEdit::editingFinished, this, commit);
    connect(m_combo, &QComboBox::activated, this, commit);
}

// Closing the window moves the focus away while the editor is half gone: no commit then.
DisplayFormatEditor::~DisplayFormatEditor()
{
    disconnect(m_combo->lineEdit(), nullptr, this, nullptr);
}

void DisplayFormatEditor::setValue(const QVariant& value, bool mixed)
{
    QSignalBlocker block(m_combo);
    // Matches the empty field shown while mixed, so passing through it does not overwrite the
    // differing formats.
    m_shown = mixed ? QString() : value.toString();
    m_combo->setEditText(m_shown);
    m_combo->lineEdit()->setPlaceholderText(mixed ? mixedText() : QString());
}

} // namespace sestava::designer
