#include "minimise/ExactCover.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "minimise/CoverReductions.h"
#include "minimise/LpCover.h"
#include "minimise/SearchControl.h"

namespace {

// Lagrangian bounds are sums of doubles over integer costs well below 2^53;
// this margin only absorbs rounding.
constexpr double kTolerance = 1e-6;

struct TTimeUp {};
struct TNodeLimit {};

// The built-in search's nodes before the LP search takes over, on a core of
// up to kOwnRows rows; a larger one goes to the LP search at once (on random
// 10-variable functions the Lagrangian nodes only cost time).
constexpr std::uint64_t kOwnNodesFirst = 20;
constexpr int kOwnRows = 100;
// Past this many rows (12 variables and more) the root LP and its cuts take
// seconds to minutes before the first cover of their own: the Lagrangian
// rounds with their covers come first, so that a deadline meets a good form.
constexpr int kLagrangianFirstRows = 1200;

class TCoverSearch {
public:
    TCoverSearch(const TCoverProblem& problem, const TSearchControl& control, bool lp)
        : FProblem(problem), FControl(control), FLp(lp)
    {
    }

    TCoverSolution Run()
    {
        TCoverSolution solution;
        try {
            Reduce();
        } catch (const TTimeUp&) {
            solution.LowerBound = FFixedCost;
            return solution;  // no cover yet
        }
        if (FRows == 0) {
            solution.Columns = FFixed;
            std::sort(solution.Columns.begin(), solution.Columns.end());
            solution.Cost = solution.LowerBound = FFixedCost;
            solution.Proven = true;
            return solution;
        }
        InitialiseSearch();
        bool proven = true;
        // A small core is proven quicker here than another solver starts; past
        // a node count (not a time, so that the answer is the same on every
        // run) the other solver takes over.
        FNodeLimit = !FLp ? std::numeric_limits<std::uint64_t>::max() : FRows <= kOwnRows ? kOwnNodesFirst : 0;
        try {
            Node(0);
        } catch (const TTimeUp&) {
            proven = false;
        } catch (const TNodeLimit&) {
            Undo(0);
            if (!External(proven)) {
                FNodeLimit = std::numeric_limits<std::uint64_t>::max();
                proven = true;
                try {
                    Node(0);
                } catch (const TTimeUp&) {
                    proven = false;
                }
            }
        }
        solution.Columns = FFixed;
        for (int c : FBest) solution.Columns.push_back(FCoreToOriginal[c]);
        std::sort(solution.Columns.begin(), solution.Columns.end());
        solution.Cost = FFixedCost + FUpper;
        solution.Proven = proven;
        solution.LowerBound = proven ? solution.Cost : FFixedCost + FRootBound;
        return solution;
    }

private:
    const TCoverProblem& FProblem;
    const TSearchControl& FControl;
    const bool FLp;

    std::vector<int> FFixed;  // essential columns, original indices
    std::int64_t FFixedCost = 0;

    // The cyclic core, re-indexed.
    int FRows = 0, FColumns = 0;
    std::vector<std::vector<int>> FRowsOf, FColumnsOf;
    std::vector<std::int64_t> FCost;
    std::vector<int> FCoreToOriginal;

    // The search state and its undo trail.
    std::vector<signed char> FState;  // 0 free, 1 chosen, -1 excluded
    std::vector<int> FCovered, FFree;
    int FUncovered = 0;
    std::int64_t FPartial = 0;
    std::vector<int> FTrail;  // column indices; FState tells how to undo

    std::vector<double> FU, FBestU, FReduced;
    std::vector<char> FScratchCovered;
    std::int64_t FUpper = std::numeric_limits<std::int64_t>::max();
    std::vector<int> FBest;
    std::int64_t FRootBound = 0;
    std::uint64_t FNodes = 0, FNodeLimit = 0;

    void CheckTime() const
    {
        FControl.CheckCancel();
        if (FControl.Expired()) throw TTimeUp{};
    }

    void Report()
    {
        TSearchProgress progress;
        progress.Phase = TSearchPhase::Cover;
        progress.Steps = FNodes;
        progress.Best = (FFixedCost + FUpper) / FProblem.ProgressUnit;
        progress.Bound = (FFixedCost + FRootBound) / FProblem.ProgressUnit;
        FControl.Report(progress);
    }

    // Essentials, dominated rows and dominated columns, until none is left.
    void Reduce()
    {
        const int columns = static_cast<int>(FProblem.Columns.size());
        std::vector<signed char> state(columns, 0);
        std::vector<std::pair<int, signed char>> fixed;
        TSearchProgress progress;
        progress.Phase = TSearchPhase::Reduce;
        TCoverReducer reducer(FProblem);
        const bool coverable = reducer.Reduce(state, fixed, [&](bool round) {
            CheckTime();
            if (!round) return;
            FControl.Report(progress);
            ++progress.Steps;
        });
        if (!coverable) throw std::invalid_argument("a row no column covers");
        for (int c = 0; c < columns; ++c)
            if (state[c] == 1) {
                FFixed.push_back(c);
                FFixedCost += FProblem.Costs[c];
            }
        std::vector<int> rowIndex(FProblem.RowCount, -1);
        for (int r = 0; r < FProblem.RowCount; ++r)
            if (reducer.Live(r)) rowIndex[r] = FRows++;
        for (int c = 0; c < columns; ++c) {
            if (state[c] != 0 || reducer.LiveRows(c).empty()) continue;
            FCoreToOriginal.push_back(c);
            FCost.push_back(FProblem.Costs[c]);
            std::vector<int> core;
            for (int r : reducer.LiveRows(c)) core.push_back(rowIndex[r]);
            FRowsOf.push_back(std::move(core));
        }
        FColumns = static_cast<int>(FRowsOf.size());
        FColumnsOf.assign(FRows, {});
        for (int c = 0; c < FColumns; ++c)
            for (int r : FRowsOf[c]) FColumnsOf[r].push_back(c);
    }

    // The other solver on the core, or the LP search when there is none or it
    // cannot run (its root LP bound is at least the Lagrangian one).
    bool External(bool& proven)
    {
        if (FRows > kLagrangianFirstRows)
            FRootBound = std::max<std::int64_t>(FRootBound, std::ceil(Lagrangian(300, 2.0, 5) - kTolerance));
        TCoverProblem core;
        core.RowCount = FRows;
        core.Columns = FRowsOf;
        core.Costs = FCost;
        core.ProgressUnit = FProblem.ProgressUnit;
        TCoverSolution found;
        if (!FControl.CoverSolver || !FControl.CoverSolver(core, found)) found = SolveCoverWithLp(core, FBest, FControl);
        if (!found.Columns.empty()) Record(found.Columns);
        proven = found.Proven && FUpper <= found.Cost;
        FRootBound = std::max(FRootBound, found.LowerBound);
        return true;
    }

    void InitialiseSearch()
    {
        FState.assign(FColumns, 0);
        FCovered.assign(FRows, 0);
        FFree.resize(FRows);
        for (int r = 0; r < FRows; ++r) FFree[r] = static_cast<int>(FColumnsOf[r].size());
        FUncovered = FRows;
        FU.assign(FRows, 0.0);
        for (int r = 0; r < FRows; ++r) {
            double cheapest = std::numeric_limits<double>::max();
            for (int c : FColumnsOf[r])
                cheapest = std::min(cheapest, double(FCost[c]) / double(FRowsOf[c].size()));
            FU[r] = cheapest;
        }
        FReduced.assign(FColumns, 0.0);
        Greedy();
    }

    // Completes chosen to a cover by Chvátal's greedy rule over the free
    // columns (least cost per row newly covered, lowest index on a tie), made
    // irredundant. Gains only fall, so a stale heap entry is re-keyed on top.
    void Complete(std::vector<int> chosen)
    {
        std::vector<char>& covered = FScratchCovered;
        covered.assign(FRows, 0);
        int left = FRows;
        auto take = [&](int c) {
            for (int r : FRowsOf[c])
                if (!covered[r]) {
                    covered[r] = 1;
                    --left;
                }
        };
        for (int c : chosen) take(c);
        auto gainOf = [&](int c) {
            std::int64_t gain = 0;
            for (int r : FRowsOf[c]) gain += !covered[r];
            return gain;
        };
        struct TEntry {
            std::int64_t Cost, Gain;
            int Column;
        };
        // Worse entries sink: higher cost per row, then the higher index.
        auto worse = [](const TEntry& a, const TEntry& b) {
            const __int128 x = static_cast<__int128>(a.Cost) * b.Gain, y = static_cast<__int128>(b.Cost) * a.Gain;
            return x != y ? x > y : a.Column > b.Column;
        };
        std::vector<TEntry> heap;
        for (int c = 0; c < FColumns; ++c)
            if (FState[c] == 0)
                if (const std::int64_t gain = gainOf(c)) heap.push_back({FCost[c], gain, c});
        std::make_heap(heap.begin(), heap.end(), worse);
        while (left > 0) {
            if (heap.empty()) return;  // the excluded columns were needed
            std::pop_heap(heap.begin(), heap.end(), worse);
            TEntry top = heap.back();
            heap.pop_back();
            const std::int64_t gain = gainOf(top.Column);
            if (gain == 0) continue;
            if (gain != top.Gain) {
                top.Gain = gain;
                heap.push_back(top);
                std::push_heap(heap.begin(), heap.end(), worse);
                continue;
            }
            chosen.push_back(top.Column);
            take(top.Column);
        }
        Record(std::move(chosen));
    }

    void Greedy() { Complete({}); }

    // The Lagrangian solution's columns with the chosen ones, completed.
    void LagrangianCover()
    {
        std::vector<int> chosen;
        for (int c = 0; c < FColumns; ++c)
            if (FState[c] == 1 || (FState[c] == 0 && FReduced[c] < 0)) chosen.push_back(c);
        Complete(std::move(chosen));
    }

    // Drops redundant columns, dearest first, and keeps the cover if it is the best.
    void Record(std::vector<int> chosen)
    {
        std::vector<int> count(FRows, 0);
        for (int c : chosen)
            for (int r : FRowsOf[c]) ++count[r];
        std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
            return FCost[a] != FCost[b] ? FCost[a] > FCost[b] : a > b;
        });
        std::vector<int> kept;
        std::int64_t cost = 0;
        for (int c : chosen) {
            bool redundant = true;
            for (int r : FRowsOf[c]) redundant &= count[r] >= 2;
            if (redundant) {
                for (int r : FRowsOf[c]) --count[r];
            } else {
                kept.push_back(c);
                cost += FCost[c];
            }
        }
        if (cost < FUpper) {
            FUpper = cost;
            FBest = std::move(kept);
        }
    }

    bool Include(int c)
    {
        FState[c] = 1;
        FTrail.push_back(c);
        FPartial += FCost[c];
        for (int r : FRowsOf[c]) {
            --FFree[r];
            if (FCovered[r]++ == 0) --FUncovered;
        }
        return true;
    }

    // False when a row is left with no column to cover it.
    bool Exclude(int c)
    {
        FState[c] = -1;
        FTrail.push_back(c);
        bool feasible = true;
        for (int r : FRowsOf[c])
            if (--FFree[r] == 0 && FCovered[r] == 0) feasible = false;
        return feasible;
    }

    void Undo(std::size_t mark)
    {
        while (FTrail.size() > mark) {
            const int c = FTrail.back();
            FTrail.pop_back();
            if (FState[c] == 1) {
                FPartial -= FCost[c];
                for (int r : FRowsOf[c]) {
                    ++FFree[r];
                    if (--FCovered[r] == 0) ++FUncovered;
                }
            } else {
                for (int r : FRowsOf[c]) ++FFree[r];
            }
            FState[c] = 0;
        }
    }

    // Nothing cheaper than the best cover can be reached from here.
    // Column c's cost less the multipliers of the rows it would cover.
    double ReducedCost(int c) const
    {
        double reduced = double(FCost[c]);
        for (int r : FRowsOf[c])
            if (FCovered[r] == 0) reduced -= FU[r];
        return reduced;
    }

    bool Hopeless(double bound) const { return double(FPartial) + bound > double(FUpper) - 1 + kTolerance; }

    // Subgradient steps on the multipliers of the uncovered rows; leaves the
    // best multipliers in FU and their reduced costs in FReduced.
    double Lagrangian(int iterations, double lambda, int heuristicEvery)
    {
        double best = -std::numeric_limits<double>::max();
        int stale = 0;
        std::vector<double> subgradient(FRows);
        for (int it = 0; it < iterations; ++it) {
            double bound = 0;
            for (int r = 0; r < FRows; ++r)
                if (FCovered[r] == 0) bound += FU[r];
            for (int r = 0; r < FRows; ++r) subgradient[r] = FCovered[r] == 0 ? 1.0 : 0.0;
            for (int c = 0; c < FColumns; ++c) {
                if (FState[c] != 0) continue;
                const double reduced = FReduced[c] = ReducedCost(c);
                if (reduced < 0) {
                    bound += reduced;
                    for (int r : FRowsOf[c]) subgradient[r] -= 1;
                }
            }
            if (bound > best + kTolerance) {
                best = bound;
                FBestU = FU;
                stale = 0;
            } else if (++stale >= 5) {
                lambda /= 2;
                stale = 0;
            }
            if (heuristicEvery > 0 && it % heuristicEvery == 0) LagrangianCover();
            if (FControl.Expired()) break;
            if (Hopeless(best)) break;
            double norm = 0;
            for (int r = 0; r < FRows; ++r)
                if (FCovered[r] == 0) norm += subgradient[r] * subgradient[r];
            if (norm == 0) break;
            const double target = double(FUpper - FPartial);
            const double step = lambda * std::max(target - bound, 0.01 * std::abs(bound) + 1) / norm;
            for (int r = 0; r < FRows; ++r)
                if (FCovered[r] == 0) FU[r] = std::max(0.0, FU[r] + step * subgradient[r]);
        }
        FU = FBestU;
        for (int c = 0; c < FColumns; ++c)
            if (FState[c] == 0) FReduced[c] = ReducedCost(c);
        return best;
    }

    void Node(int depth)
    {
        if (++FNodes > FNodeLimit) throw TNodeLimit{};
        FControl.CheckCancel();
        if (FControl.Expired()) throw TTimeUp{};
        Report();
        const std::size_t mark = FTrail.size();
        for (int round = 0;; ++round) {
            // A row with one column left takes it.
            bool feasible = true;
            for (bool again = true; again && feasible;) {
                again = false;
                for (int r = 0; r < FRows && feasible; ++r) {
                    if (FCovered[r] != 0) continue;
                    if (FFree[r] == 0) {
                        feasible = false;
                    } else if (FFree[r] == 1) {
                        for (int c : FColumnsOf[r])
                            if (FState[c] == 0) Include(c);
                        again = true;
                    }
                }
            }
            if (!feasible || FPartial >= FUpper) {
                Undo(mark);
                return;
            }
            if (FUncovered == 0) {
                Leaf();
                Undo(mark);
                return;
            }
            const double bound = Lagrangian(depth == 0 && round == 0 ? 300 : 30, depth == 0 ? 2.0 : 0.5,
                                            depth == 0 ? 5 : 0);
            if (depth == 0) FRootBound = std::max<std::int64_t>(FRootBound, FPartial + std::ceil(bound - kTolerance));
            if (Hopeless(bound)) {
                Undo(mark);
                return;
            }
            bool fixed = false;
            const double slack = double(FUpper) - 1 + kTolerance - double(FPartial) - bound;
            for (int c = 0; c < FColumns && feasible; ++c) {
                if (FState[c] != 0) continue;
                if (FReduced[c] > slack) {
                    feasible = Exclude(c);
                    fixed = true;
                } else if (-FReduced[c] > slack) {
                    Include(c);
                    fixed = true;
                }
            }
            if (!feasible) {
                Undo(mark);
                return;
            }
            if (!fixed || round >= 3) break;
        }
        if (FUncovered == 0) {
            Leaf();
            Undo(mark);
            return;
        }
        int row = -1;
        for (int r = 0; r < FRows; ++r)
            if (FCovered[r] == 0 && (row < 0 || FFree[r] < FFree[row])) row = r;
        std::vector<int> options;
        for (int c : FColumnsOf[row])
            if (FState[c] == 0) options.push_back(c);
        std::sort(options.begin(), options.end(), [&](int a, int b) {
            return FReduced[a] != FReduced[b] ? FReduced[a] < FReduced[b] : a < b;
        });
        const std::size_t branches = FTrail.size();
        for (int c : options) {
            const std::size_t before = FTrail.size();
            Include(c);
            Node(depth + 1);
            Undo(before);
            if (!Exclude(c)) break;
        }
        Undo(branches);
        Undo(mark);
    }

    void Leaf()
    {
        std::vector<int> chosen;
        for (int c = 0; c < FColumns; ++c)
            if (FState[c] == 1) chosen.push_back(c);
        Record(std::move(chosen));
    }
};

}  // namespace

TCoverSolution SolveCover(const TCoverProblem& problem, const TSearchControl& control, bool lp)
{
    return TCoverSearch(problem, control, lp).Run();
}
