/*
 * Reduces the cuts of one path to a consistent set and arranges the survivors as a tree.
 * compareCuts is the common basis: it decides from arch offsets, and from distances where arches
 * are shared, whether one cut lies inside another or one must go. Conflicts have to be resolved
 * before the tree is built, because the tree builder looks only at nesting. The builder works with
 * temporary parent and child pointers, turns them into owned copies and clears the pointers before
 * it returns.
 */
#include "geometry/algorithms/CutTree.h"

#include <cassert>
#include <cmath>
#include <vector>

namespace ky
{
namespace geometry
{

struct CutTreeLink
{
    Cut* parent = nullptr;
    std::vector<Cut*> children;
};

namespace
{

/// Steps from `from` forward to `to`, wrapping after n - 1.
int forwardOffset(int from, int to, int n)
{
    // The second modulo brings a negative remainder into range: from 4 to 1 with n = 6 gives -3,
    // then 3.
    return ((to - from) % n + n) % n;
}

int previousTreeArch(int i, int n)
{
    return i == 0 ? n - 1 : i - 1;
}

int nextTreeArch(int i, int n)
{
    return i + 1 >= n ? 0 : i + 1;
}

double archLength(const path_arches_t& path, int i)
{
    assert(i >= 0 && static_cast<std::size_t>(i) < path.size());
    if (i < 0 || static_cast<std::size_t>(i) >= path.size())
        return 0;
    return path[i]->length;
}

void resolveByKind(const Cut& f, const Cut& s, CutComparison& result)
{
    if (s.kind < f.kind)
        result.dropFirst = true;
    else if (s.kind > f.kind)
        result.dropSecond = true;
    else if (f.pocketLength < s.pocketLength)
        result.dropFirst = true;
    else
        result.dropSecond = true;
}

bool runsVertexToVertex(const Cut& c, const path_arches_t& path, double tolerance)
{
    // This is the form snapCutEnds leaves behind: the first end at the start of its arch, the
    // second at the end of its arch.
    return c.firstDistance <= tolerance &&
           c.secondDistance >= archLength(path, c.secondArch) - tolerance;
}

} // namespace

CutComparison compareCuts(const Cut& f, const Cut& s, const path_arches_t& path, double tolerance)
{
    CutComparison result;
    const int n = static_cast<int>(path.size());
    if (n == 0)
        return result;

    const int spanF = forwardOffset(f.firstArch, f.secondArch, n);
    const int spanS = forwardOffset(s.firstArch, s.secondArch, n);
    auto inS = [&](int arch) { return forwardOffset(s.firstArch, arch, n) <= spanS; };
    // Positions are counted from S's first arch, so wrapping needs no special case. With n = 8 and
    // S from 6 to 2 (span 4), F from 7 to 1 gives 1 + 2 = 3 and is contained; F from 1 to 4 gives
    // 3 + 3 = 6 and is crossing, as arch 1 lies in S.
    const bool contained = forwardOffset(s.firstArch, f.firstArch, n) + spanF <= spanS;
    const bool crossing = !contained && (inS(f.firstArch) || inS(f.secondArch));

    if (!crossing && runsVertexToVertex(f, path, tolerance) &&
        runsVertexToVertex(s, path, tolerance))
    {
        // The two arch sets together cover the path without overlap: with n = 8, F from 1 to 3 and
        // S from 4 to 0.
        const bool complementary = (previousTreeArch(f.firstArch, n) == s.secondArch &&
                                    nextTreeArch(f.secondArch, n) == s.firstArch) ||
                                   (previousTreeArch(s.firstArch, n) == f.secondArch &&
                                    nextTreeArch(s.secondArch, n) == f.firstArch);
        if (complementary)
        {
            result.dropFirst = true;
            return result;
        }
    }

    const double f1 = f.firstDistance, f2 = f.secondDistance;
    const double s1 = s.firstDistance, s2 = s.secondDistance;
    const bool sameFirst = f.firstArch == s.firstArch;
    const bool sameSecond = f.secondArch == s.secondArch;

    // Containment by arches is exact only where no end arch is shared; on a shared arch the
    // distances decide.
    if (contained)
    {
        if (sameFirst && sameSecond)
        {
            const bool firstEqual = std::fabs(f1 - s1) < tolerance;
            const bool secondEqual = std::fabs(f2 - s2) < tolerance;
            if (firstEqual && secondEqual)
            {
                // Coinciding cuts are reported as nested and also get a drop flag, so a caller
                // that resolves conflicts must look at the drop flags first.
                result.nested = true;
                resolveByKind(f, s, result);
            }
            else if (firstEqual)
                result.nested = s2 > f2;
            else if (secondEqual)
                result.nested = s1 < f1;
            else if (s1 < f1 && s2 > f2)
                result.nested = true;
            else
                resolveByKind(f, s, result);
        }
        else if (sameFirst)
        {
            // On a shared first arch F is inside when it starts no earlier than S, within the
            // tolerance; on a shared second arch, when it ends no later.
            if (f1 > s1 - tolerance)
                result.nested = true;
            else
                resolveByKind(f, s, result);
        }
        else if (sameSecond)
        {
            if (f2 < s2 + tolerance)
                result.nested = true;
            else
                resolveByKind(f, s, result);
        }
        else
            result.nested = true;
    }
    else if (crossing)
    {
        // A shared end arch makes two cuts look crossed although their ends may be in proper order
        // on it. If F ends at 2 on the arch where S starts at 4, they merely follow each other and
        // both stay. Without a shared arch the ends interleave, and one cut goes.
        bool apart = false;
        if (sameFirst)
            apart = f1 < s1 - tolerance;
        else if (sameSecond)
            apart = f2 > s2 + tolerance;
        else if (f.secondArch == s.firstArch)
            apart = f2 < s1 - tolerance;
        else if (f.firstArch == s.secondArch)
            apart = f1 > s2 + tolerance;
        if (!apart)
            resolveByKind(f, s, result);
    }
    return result;
}

void resolveCutConflicts(std::list<Cut>& cuts, const path_arches_t& path, double tolerance,
                         double margin, int standard)
{
    for (auto f = cuts.begin(); f != cuts.end();)
    {
        bool removedF = false;
        // Runs over the whole list, not just the cuts after f, because nesting is tested in one
        // direction only: f inside e.
        for (auto e = cuts.begin(); e != cuts.end();)
        {
            if (e == f)
            {
                ++e;
                continue;
            }
            const CutComparison r = compareCuts(*f, *e, path, tolerance);
            if (r.dropFirst)
            {
                removedF = true;
                break;
            }
            if (r.dropSecond)
            {
                // List erasure leaves other iterators valid, so f survives this; e is never f
                // here.
                e = cuts.erase(e);
                continue;
            }
            if (r.nested)
            {
                bool keep;
                // An open groove stays only inside another open groove. Inside a narrow cut, only
                // a narrow one may stay: with margin 5, an outer pocket of 100 and an inner one of
                // 96 differ by 4, so the inner goes. Inside the remaining kinds 4 and 6, only
                // narrow cuts stay.
                if (isOpenGrooveKind(f->kind))
                    keep = isOpenGrooveKind(e->kind);
                else if (e->isNarrowKind())
                    keep = f->isNarrowKind() &&
                           standard != CavityStandard::iso_10077_2_simplified &&
                           e->pocketLength - f->pocketLength >= margin;
                else
                    keep = f->isNarrowKind() || isOpenGrooveKind(e->kind);
                if (!keep)
                {
                    removedF = true;
                    break;
                }
            }
            ++e;
        }
        if (removedF)
            f = cuts.erase(f);
        else
            ++f;
    }
}

void collectChildCuts(Cut& cut)
{
    if (!cut.link)
        return;
    for (Cut* child : cut.link->children)
    {
        // The child must be complete before it is copied, since the copy does not see children
        // added to the original afterwards.
        collectChildCuts(*child);
        cut.children.push_back(*child);
    }
}

void clearCutLinks(Cut& cut)
{
    cut.link = nullptr;
    for (Cut& child : cut.children)
        clearCutLinks(child);
}

void buildCutTree(std::list<Cut>& cuts, const path_arches_t& path, double tolerance)
{
    // Sized once and never grown, so the pointers handed out below stay valid until the function
    // returns.
    std::vector<CutTreeLink> links(cuts.size());
    std::size_t i = 0;
    for (Cut& c : cuts)
        c.link = &links[i++];

    for (Cut& h : cuts)
    {
        for (Cut& p : cuts)
        {
            if (&p == &h || isOpenGrooveKind(p.kind))
                continue;
            if (!compareCuts(h, p, path, tolerance).nested)
                continue;
            Cut* current = h.link->parent;
            // Among the enclosing cuts, one that itself lies inside the current choice replaces
            // it, which leads to the innermost.
            if (!current || compareCuts(p, *current, path, tolerance).nested)
                h.link->parent = &p;
        }
        if (h.link->parent)
        {
            h.hasParent = true;
            h.link->parent->link->children.push_back(&h);
        }
    }

    // Every cut has at most one parent, so what hangs below a root is a tree and the
    // recursion ends.
    for (Cut& c : cuts)
        if (!c.link->parent)
            collectChildCuts(c);

    // Nested cuts now live as copies under their roots, so the originals can go. The parent
    // pointer is only tested for null, as the cut it points to may already be erased.
    for (auto c = cuts.begin(); c != cuts.end();)
        c = c->link->parent ? cuts.erase(c) : std::next(c);

    for (auto q = cuts.begin(); q != cuts.end();)
    {
        bool removed = false;
        if (isOpenGrooveKind(q->kind))
            for (const Cut& u : cuts)
            {
                if (&u == &*q || isOpenGrooveKind(u.kind))
                    continue;
                if (!compareCuts(u, *q, path, tolerance).nested)
                    continue;
                // Only roots are subtracted, so a cut nested in one of them is not counted twice.
                // A groove of width 12 and pocket length 200 with an inner pocket of 90 is left
                // with 110, below 120, and goes. The limit is tested only after a subtraction, so
                // a groove with nothing inside stays.
                q->pocketLength -= u.pocketLength;
                if (q->pocketLength < 10 * q->width)
                {
                    removed = true;
                    break;
                }
            }
        q = removed ? cuts.erase(q) : std::next(q);
    }

    // The copied children carry the link pointers too, and these would dangle once the local
    // vector is destroyed.
    for (Cut& c : cuts)
        clearCutLinks(c);
}

} // namespace geometry
} // namespace ky
