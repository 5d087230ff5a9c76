#pragma once
// The canvas widget of one report page: the page scene at a zoom (1.0 is the
// paper's real size on the screen), rulers in mm along the top and the left,
// rubber-band selection, and the keyboard: arrows move the selected objects
// by the grid step, Shift+arrows change their size, Tab selects the next
// object (Shift+Tab the previous).

#include <QGraphicsView>

namespace sestava::designer {

class DesignerDocument;
class PageScene;

class PageView : public QGraphicsView {
    Q_OBJECT
public:
    PageView(DesignerDocument& document, PageScene* scene, QWidget* parent = nullptr);

    PageScene* pageScene() const { return m_scene; }
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // Selects the next object after the current one (or the previous).
    void selectNext(bool backwards);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    class Ruler;
    void placeRulers();

    DesignerDocument& m_document;
    PageScene* m_scene;
    double m_zoom = 1.0;
    Ruler* m_top;
    Ruler* m_left;
};

} // namespace sestava::designer
