#pragma once
// The object-kind components. Each one placed on a window makes one kind of
// template object (barcodes, check boxes, charts, ...) available to the
// templates the window's report prints, for as long as it lives; it has no
// settings of its own.

#include <QObject>
#include <QString>
#include <QStringList>

namespace sestava {
struct FillOptions;
}

namespace sestava::rep {

class TrepObjectKind : public QObject {
    Q_OBJECT
public:
    // `element`: the kind's element name in the template ("barcode").
    TrepObjectKind(QObject* owner, QString element);
    ~TrepObjectKind() override;

    const QString& element() const { return m_element; }

    // Elements of the kinds made available by the components alive now.
    static QStringList available();

private:
    QString m_element;
};

// Charts also need something to draw them: this component installs the
// Qt Charts renderer (export/chart) for the process.
class TrepChartObject : public TrepObjectKind {
    Q_OBJECT
public:
    explicit TrepChartObject(QObject* owner);
};

// The kinds of the components alive now, for a fill.
void applyObjectKinds(FillOptions& options);

} // namespace sestava::rep
