#pragma once
#include <clipper.hpp>
#include <cstddef>
#include <vector>

namespace eng {

/// Cuts a simple polygon on the integer grid with a convex window (both counter-clockwise) into the
/// pieces inside the window, as ClipperLib's intersection gives them: the same points, each piece
/// counter-clockwise and ending at its lowest point (the leftmost one, or the right end of a
/// lowest horizontal edge from it), the pieces from the highest down. It keeps its buffers from cut
/// to cut, so once they have grown a cut allocates nothing. A cut it cannot make the same way (a
/// polygon with holes or islands, a vertex on the other's boundary, two pieces that reach equally
/// high, a lowest level side it cannot tell the clipper's end of) is refused, and the caller cuts
/// with ClipperLib instead.
class ConvexClipper {
  public:
    /// The pieces of subject inside window; false, with no pieces, when the cut is refused.
    bool Cut(const ClipperLib::Paths& subject, const ClipperLib::Path& window);
    /// Pieces of the last cut.
    std::size_t PieceCount() const { return pieceStart.size(); }
    /// Copies a piece of the last cut into out (its storage reused).
    void CopyPiece(std::size_t i, ClipperLib::Path& out) const;
    /// Sizes the buffers for cuts of a subject of up to subjectPoints points with windows of up to
    /// windowPoints, so that not even the first such cut allocates.
    void Reserve(std::size_t subjectPoints, std::size_t windowPoints);
    /// Drops the points of path that ClipperLib::CleanPolygon drops (at its default distance), and
    /// starts it where that does, without allocating once the buffers have grown.
    void Clean(ClipperLib::Path& path);

  private:
    struct Crossing {
        ClipperLib::IntPoint at;
        int windowEdge;
        double alongWindow;   // 0..1 along that window edge
        double alongSubject;  // 0..1 along the subject edge
        std::size_t subjectEdge;
        bool entering;
    };
    bool FindCrossings(const ClipperLib::Path& subject, const ClipperLib::Path& window);
    bool TraceRings(const ClipperLib::Path& subject, const ClipperLib::Path& window);
    bool EndPiece(std::size_t start);
    bool LevelLowestEnd(std::size_t start, std::size_t size, std::size_t& low) const;
    bool Refuse();
    bool OrderPieces();

    std::vector<Crossing> crossings;  // in order along the subject
    std::vector<int> byWindow;        // crossing indices in order along the window
    std::vector<int> windowRank;      // each crossing's place in byWindow
    std::vector<char> used;
    std::vector<ClipperLib::IntPoint> points;  // every piece's points, one after another
    std::vector<std::size_t> pieceStart, pieceEnd;
    std::vector<ClipperLib::IntPoint> sorted;  // the pieces reordered
    std::vector<std::size_t> order;
    const ClipperLib::Path* subjectPath = nullptr;  // during a cut
    std::vector<std::size_t> ringNext, ringPrev;    // Clean's ring of points
};

}  // namespace eng
