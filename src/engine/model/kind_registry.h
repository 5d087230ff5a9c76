#pragma once
// What the engine knows about each kind of template item: its XML element,
// its Czech caption and icon for the designer's toolbox, and how to make one.
// The list of built-in kinds lives in objects/template_kinds.cpp, the one
// place to add a kind.

#include "model/report_item.h"

#include <QMetaObject>
#include <QString>
#include <QStringView>

#include <vector>

namespace sestava {

struct ItemKind {
    using Creator = ReportItem* (*)(QObject* parent);

    const QMetaObject* meta = nullptr;
    Creator create = nullptr;
    // The meta-object's "element" class info.
    QString element;
    // Czech, as the toolbox and the inspector name the kind.
    QString caption;
    // A theme icon name; the program's resources hold one of the same name.
    QString icon;
    // Offered only where the host program makes it available
    // (FillOptions::hostKinds): barcodes, charts, cross-tables, ... The
    // class says so by its "offeredByHost" class info.
    bool offeredByHost = false;

    // An object placed on a band (the toolbox's kinds), not a band, page or data item.
    bool isObject() const;
};

// True when the class carries Q_CLASSINFO("offeredByHost", "true").
bool isOfferedByHost(const QMetaObject& meta);

// Empty element when the meta-object lacks the "element" class info.
ItemKind makeItemKind(const QMetaObject& meta, ItemKind::Creator create, QString caption, QString icon);

template <class T>
ItemKind itemKind(QString caption, QString icon)
{
    return makeItemKind(T::staticMetaObject, [](QObject* parent) -> ReportItem* { return new T(parent); },
                        std::move(caption), std::move(icon));
}

class KindRegistry {
public:
    explicit KindRegistry(std::vector<ItemKind> kinds);

    // In the order they were listed.
    const std::vector<ItemKind>& kinds() const { return m_kinds; }
    // nullptr for an unknown element name.
    const ItemKind* find(QStringView element) const;
    // The kind of exactly this class (not of a base or a subclass); nullptr if none.
    const ItemKind* find(const QMetaObject& meta) const;
    // nullptr for an unknown element name.
    ReportItem* create(QStringView element, QObject* parent = nullptr) const;

    // Adds a kind from outside the built-in list (a test's own kind); one
    // with the same element is replaced. Not thread-safe: add before any
    // template is read.
    void add(ItemKind kind);

private:
    std::vector<ItemKind> m_kinds;
};

} // namespace sestava
