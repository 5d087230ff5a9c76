#pragma once
// Editors that pick a value in a dialog: colours, fonts, pictures and
// display formats (a pattern typed or taken from the usual ones).

#include "designer/inspector/value_editor.h"

#include <QColor>
#include <QFont>

class QComboBox;
class QLabel;
class QToolButton;

namespace sestava::designer {

class ColorEditor : public ValueEditor {
    Q_OBJECT
public:
    explicit ColorEditor(QWidget* parent);
    void setValue(const QVariant& value, bool mixed) override;

private:
    void choose();
    QToolButton* m_button;
    QColor m_color;
};

class FontEditor : public ValueEditor {
    Q_OBJECT
public:
    explicit FontEditor(QWidget* parent);
    void setValue(const QVariant& value, bool mixed) override;

private:
    void choose();
    QToolButton* m_button;
    QFont m_font;
};

// Embedded picture bytes: loaded from a file the user picks, or removed.
class PictureEditor : public ValueEditor {
    Q_OBJECT
public:
    explicit PictureEditor(QWidget* parent);
    void setValue(const QVariant& value, bool mixed) override;
    // Reads `fileName` and commits its bytes; false (with a Czech message
    // in `error`) when it is not a picture Qt can read.
    bool load(const QString& fileName, QString& error);

private:
    QLabel* m_label;
};

class DisplayFormatEditor : public ValueEditor {
    Q_OBJECT
public:
    explicit DisplayFormatEditor(QWidget* parent);
    ~DisplayFormatEditor() override;
    void setValue(const QVariant& value, bool mixed) override;

private:
    QComboBox* m_combo;
    QString m_shown;
};

} // namespace sestava::designer
