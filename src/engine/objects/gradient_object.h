#pragma once
// A box filled with a colour gradient, drawn as a vector fill in every output.

#include "model/report_object.h"
#include "model/value_types.h"

#include <QColor>

namespace sestava {

class GradientObject : public ReportObject {
    Q_OBJECT
    Q_CLASSINFO("element", "gradient")
    Q_CLASSINFO("offeredByHost", "true")
public:
    // Where the start colour runs to the end colour: left to right, top to
    // bottom, top left to bottom right, bottom left to top right, or from the
    // centre to the corners.
    enum class Direction { Horizontal, Vertical, DiagonalDown, DiagonalUp, Radial };
    Q_ENUM(Direction)

    Q_PROPERTY(Direction direction MEMBER direction NOTIFY changed)
    Q_PROPERTY(QColor startColor MEMBER startColor NOTIFY changed)
    Q_PROPERTY(QColor endColor MEMBER endColor NOTIFY changed)
    Q_PROPERTY(sestava::Frame frame MEMBER frame NOTIFY changed)

    explicit GradientObject(QObject* parent = nullptr);

    Direction direction = Direction::Horizontal;
    QColor startColor = Qt::white;
    QColor endColor = QColor(218, 214, 182);
    Frame frame;

    std::unique_ptr<ObjectFiller> createFiller(FillCompiler& compiler) const override;
};

} // namespace sestava
