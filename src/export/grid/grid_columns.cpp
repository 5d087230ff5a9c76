/*
 * Gathers the x positions of page items and clusters them into the column edges a sheet's pages
 * share. Clustering waits for the first read and its result is kept until addPage() brings new
 * values, so a page added later can shift the edge indices read before.
 */
#include "export/grid/grid_builder.h"
#include "export/grid/grid_pieces.h"

namespace sestava::exporting {

GridColumns::GridColumns(double tolerance) : m_tolerance(tolerance) {}

void GridColumns::addPage(const page::PreparedPage& page, const GridItemFilter& keep)
{
    for (const GridPiece& piece : gridPieces(page, keep)) {
        m_raw.push_back(piece.box.left());
        // A vertical line stands at one x, so its left side is its only edge.
        if (piece.kind != GridPiece::VerticalLine)
            m_raw.push_back(piece.box.right());
    }
    // Pages repeat the same columns: clustering now and then keeps the
    // collected values few however many pages there are.
    if (m_raw.size() > 4096)
        m_raw = clusterEdges(std::move(m_raw), m_tolerance);
    m_finished = false;
}

void GridColumns::finish() const
{
    if (m_finished)
        return;
    // Clusters a copy, since pages added later still need the raw values.
    m_edges = clusterEdges(m_raw, m_tolerance);
    m_finished = true;
}

int GridColumns::count() const
{
    finish();
    // Columns lie between edges: 10, 50 and 120 make 2 columns, 40 and 70 wide.
    return m_edges.size() < 2 ? 0 : int(m_edges.size()) - 1;
}

double GridColumns::left() const
{
    finish();
    return m_edges.empty() ? 0.0 : m_edges.front();
}

std::vector<double> GridColumns::widths() const
{
    finish();
    std::vector<double> out;
    for (std::size_t i = 1; i < m_edges.size(); ++i)
        out.push_back(m_edges[i] - m_edges[i - 1]);
    return out;
}

int GridColumns::edgeAt(double x) const
{
    finish();
    return edgeIndex(m_edges, x);
}

double GridColumns::edge(int index) const
{
    finish();
    return m_edges.at(std::size_t(index));
}

} // namespace sestava::exporting
