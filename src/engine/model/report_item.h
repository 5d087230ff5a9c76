#pragma once
// Base of every template item. Properties are declared once with Q_PROPERTY
// (MEMBER, NOTIFY changed); the file format, the designer's inspector, undo
// and scripts all work through that one declaration. The XML element name
// of a kind is its class info "element"; the item's name is objectName.
// Children (bands of a page, objects of a band, data sets...) are the
// QObject children, in order.

#include <QObject>
#include <QString>

#include <vector>

namespace sestava {

// Where an item's element starts in the template file it was read from
// (1-based; 0 when the item was not read from a file).
struct SourcePosition {
    int line = 0;
    int column = 0;
};

class ReportItem : public QObject {
    Q_OBJECT
public:
    explicit ReportItem(QObject* parent = nullptr);

    QString name() const { return objectName(); }
    void setName(const QString& name) { setObjectName(name); }

    // XML element name of this kind.
    QString elementName() const;

    // Direct children that are ReportItems of type T, in order.
    template <class T>
    std::vector<T*> childItems() const
    {
        std::vector<T*> out;
        for (QObject* c : children())
            if (auto* t = qobject_cast<T*>(c))
                out.push_back(t);
        return out;
    }

    // Whether `child` may be a child of this item (used by the loader and the designer).
    virtual bool acceptsChild(const ReportItem& child) const;

    // Set by the loader so that later checks can point into the file.
    SourcePosition sourcePosition() const { return m_sourcePosition; }
    void setSourcePosition(SourcePosition position) { m_sourcePosition = position; }

signals:
    void changed();

private:
    SourcePosition m_sourcePosition;
};

} // namespace sestava
