#include "minimise/LpCover.h"

#include <ClpEventHandler.hpp>
#include <ClpSimplex.hpp>
#include <CoinPackedMatrix.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "minimise/CoverLocalSearch.h"
#include "minimise/CoverReductions.h"
#include "minimise/SearchControl.h"
#include "minimise/ZeroHalfCuts.h"

namespace {

constexpr double kIntegral = 1e-6;
constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();
// Strong branching: candidates tried at a node, dual iterations a trial,
// and how many observations of a side make its pseudocost trusted.
constexpr int kStrongCandidates = 2;
constexpr int kTrialIterations = 40;
constexpr int kReliable = 2;
// Root cuts: rounds of separation, cuts a round, and the least gain of the
// bound a round that is worth another.
constexpr int kCutRounds = 20;
constexpr double kCutGain = 0.1;
constexpr int kCutsPerRound = 100;
constexpr double kLean = 0.01;

struct TTimeUp {};

// One LP solve can outlast a Cancel or a Stop by seconds: the simplex asks
// after each of its iterations and gives up at either.
class TStopHandler : public ClpEventHandler {
public:
    explicit TStopHandler(const TSearchControl& control) : FControl(&control) {}
    int event(Event whichEvent) override
    {
        if (whichEvent != endOfIteration) return -1;
        const bool cancelled = FControl->Cancel && FControl->Cancel->load(std::memory_order_relaxed);
        return cancelled || FControl->Stopped() ? 0 : -1;
    }
    ClpEventHandler* clone() const override { return new TStopHandler(*this); }

private:
    const TSearchControl* FControl;
};

class TLpSearch {
public:
    // outer: the search this one solves a part of a node for; it shares the
    // outer's node count (and so its node limit) and reports through it.
    TLpSearch(const TCoverProblem& core, const TSearchControl& control, const TLpOptions& options,
              TLpSearch* outer = nullptr)
        : FCore(core), FControl(control), FOptions(options), FColumns(static_cast<int>(core.Columns.size())),
          FColumnsOf(core.RowCount), FReducer(core), FOuter(outer), FNodes(outer ? outer->FNodes : &FOwnNodes)
    {
        for (int c = 0; c < FColumns; ++c)
            for (int r : core.Columns[c]) FColumnsOf[r].push_back(c);
        // Two passes only where no cover's secondaries reach a unit.
        std::int64_t secondaries = 0;
        if (options.Lexicographic && core.ProgressUnit > 1)
            for (std::int64_t cost : core.Costs) secondaries += cost % core.ProgressUnit;
        FUnit = options.Lexicographic && core.ProgressUnit > 1 && secondaries < core.ProgressUnit ? core.ProgressUnit : 1;
        std::vector<int> starts{0}, indices;
        std::vector<double> elements;
        for (const std::vector<int>& column : core.Columns) {
            indices.insert(indices.end(), column.begin(), column.end());
            elements.insert(elements.end(), column.size(), 1.0);
            starts.push_back(static_cast<int>(indices.size()));
        }
        std::vector<int> lengths(FColumns);
        for (int c = 0; c < FColumns; ++c) lengths[c] = starts[c + 1] - starts[c];
        const CoinPackedMatrix matrix(true, core.RowCount, FColumns, static_cast<CoinBigIndex>(indices.size()),
                                      elements.data(), indices.data(), starts.data(), lengths.data());
        std::vector<double> lower(FColumns, 0.0), upper(FColumns, 1.0), cost(FColumns);
        for (int c = 0; c < FColumns; ++c) cost[c] = double(core.Costs[c] / FUnit);
        if (FUnit > 1) {
            // The first pass's LP leans to the covers of fewer secondaries among
            // those of equal primary, so that the second pass starts near its
            // answer; an optimal cover is irredundant, at most a column a row, so
            // the lean adds below kLean to its objective, and every rounding of
            // the bound allows for that.
            std::int64_t most = 1;
            for (std::int64_t c : core.Costs) most = std::max(most, c % FUnit);
            const double each = kLean / (double(core.RowCount) * double(most));
            for (int c = 0; c < FColumns; ++c) cost[c] += each * double(core.Costs[c] % FUnit);
            FLean = kLean;
        }
        std::vector<double> rowLower(core.RowCount, 1.0), rowUpper(core.RowCount, COIN_DBL_MAX);
        FModel.setLogLevel(0);
        const TStopHandler stop(control);
        FModel.passInEventHandler(&stop);
        FModel.loadProblem(matrix, lower.data(), upper.data(), cost.data(), rowLower.data(), rowUpper.data());
        FUpperBound.assign(FColumns, 1.0);
        FLowerBound.assign(FColumns, 0.0);
    }

    TCoverSolution Run(const std::vector<int>& incumbent)
    {
        if (!incumbent.empty()) Record(incumbent);
        const bool proven = Passes();
        TCoverSolution solution;
        solution.Columns = FBest;
        std::sort(solution.Columns.begin(), solution.Columns.end());
        solution.Cost = FUpper;
        solution.Proven = proven && !FBest.empty();
        solution.LowerBound = solution.Proven ? FUpper : LowerBound();
        return solution;
    }

    // A part's search: only covers cheaper than limit (kNone: any) count.
    // Proven with no columns: there is none.
    TCoverSolution Below(std::int64_t limit)
    {
        FUpper = limit;
        TCoverSolution solution;
        solution.Proven = Passes();
        solution.Columns = FBest;
        solution.Cost = FUpper;
        return solution;
    }

    // The LP bound of the whole problem in its own costs, kNone when no cover exists.
    std::int64_t LpBound()
    {
        const double objective = Solve(std::numeric_limits<int>::max());
        if (!std::isfinite(objective)) return std::isnan(objective) ? 0 : kNone;
        return Rounded(objective) * FUnit;
    }

private:
    // False when a deadline, a Stop or the node limit cut the search.
    bool Passes()
    {
        try {
            Pass();
            if (FUnit > 1 && FUpper != kNone) {
                // The secondary among the covers of the least primary.
                FLeastPrimary = FUpper / FUnit;
                FPass = 2;
                FLean = 0;
                std::vector<int> columns(FColumns);
                std::vector<double> primaries(FColumns);
                for (int c = 0; c < FColumns; ++c) {
                    columns[c] = c;
                    primaries[c] = double(FCore.Costs[c] / FUnit);
                    FModel.setObjectiveCoefficient(c, double(FCore.Costs[c] % FUnit));
                }
                FModel.addRow(FColumns, columns.data(), primaries.data(), double(FLeastPrimary), double(FLeastPrimary));
                Pass();
            }
        } catch (const TTimeUp&) {
            return false;
        }
        return true;
    }

    struct TPseudocost {
        double Sum[2] = {0, 0};
        int Count[2] = {0, 0};
    };

    const TCoverProblem& FCore;
    const TSearchControl& FControl;
    const TLpOptions FOptions;
    const int FColumns;
    std::vector<std::vector<int>> FColumnsOf;
    ClpSimplex FModel;
    std::vector<double> FLowerBound, FUpperBound;  // the node's column bounds
    std::int64_t FUpper = kNone;                   // the best cover's cost
    std::vector<int> FBest;
    std::int64_t FUnit = 1, FLeastPrimary = 0;
    int FPass = 1;
    double FLean = 0;  // the most the first pass's lean adds to an optimal cover's objective
    std::int64_t FRootBound[2] = {0, 0};  // of each pass, in its own objective: the root's, then the open nodes' least
    TCoverReducer FReducer;
    std::vector<signed char> FState;
    std::vector<std::pair<int, signed char>> FReduced;
    TLpSearch* const FOuter;
    std::uint64_t FOwnNodes = 0;
    std::uint64_t* const FNodes;
    std::vector<TPseudocost> FPseudo;
    std::uint64_t FOrder = 0;      // open nodes made, for ties
    std::size_t FStoreBytes = 0;   // the open nodes' memory

    // The least whole value of this pass's objective a cover of LP value
    // objective can have.
    std::int64_t Rounded(double objective) const
    {
        return static_cast<std::int64_t>(std::ceil(objective - 1e-6 - FLean));
    }

    // The incumbent's value in this pass's objective.
    std::int64_t Target() const
    {
        if (FUpper == kNone) return kNone;
        return FPass == 1 ? FUpper / FUnit : FUpper - FLeastPrimary * FUnit;
    }

    std::int64_t LowerBound() const
    {
        if (FPass == 1) return FRootBound[0] * FUnit;
        return FLeastPrimary * FUnit + FRootBound[1];
    }

    void Pass()
    {
        FPseudo.assign(FColumns, {});
        if (FPass == 1 && FOptions.Cuts) RootCuts();
        if (FOptions.Dive) Dive();
        if (FOptions.BestBound)
            BestFirst();
        else
            Node(0);
    }

    void Tick()
    {
        FControl.CheckCancel();
        const TSearchControl::TClock::time_point now = TSearchControl::TClock::now();
        if (FControl.Expired()) throw TTimeUp{};
        if (FControl.Deadline != TSearchControl::TClock::time_point::max())
            FModel.setMaximumWallSeconds(std::chrono::duration<double>(FControl.Deadline - now).count());
    }

    // Rounds of {0, ½}-cuts at the root while they lift its bound by a
    // tenth of a unit a round; the cuts not tight at the end are dropped
    // (the LP slows with every row), the rest stay for every node.
    void RootCuts()
    {
        double last = -kInfinite;
        for (int round = 0;; ++round) {
            Tick();
            Report();
            const double objective = Solve(std::numeric_limits<int>::max());
            if (!std::isfinite(objective)) return;
            const std::vector<double> x(FModel.primalColumnSolution(), FModel.primalColumnSolution() + FColumns);
            if (round == kCutRounds || Rounded(objective) >= Target() ||
                (round > 0 && objective < last + kCutGain)) {
                DropSlackCuts();
                break;
            }
            last = objective;
            const std::vector<TCoverCut> cuts = SeparateZeroHalfCuts(FCore, x, kCutsPerRound, 0.05, &FControl);
            if (cuts.empty()) break;
            std::vector<CoinBigIndex> starts{0};
            std::vector<int> columns;
            std::vector<double> elements, lower;
            for (const TCoverCut& cut : cuts) {
                columns.insert(columns.end(), cut.Columns.begin(), cut.Columns.end());
                elements.insert(elements.end(), cut.Coefficients.begin(), cut.Coefficients.end());
                starts.push_back(static_cast<CoinBigIndex>(columns.size()));
                lower.push_back(cut.Rhs);
            }
            const std::vector<double> upper(cuts.size(), COIN_DBL_MAX);
            FModel.addRows(static_cast<int>(cuts.size()), lower.data(), upper.data(), starts.data(), columns.data(),
                           elements.data());
        }
    }

    // A strong first incumbent: from the root LP, the largest fractional
    // column (and every one at 0.9 or more) fixed to 1 and the LP solved
    // again, until it is integral or can no longer beat the incumbent.
    void Dive()
    {
        const std::vector<unsigned char> status(FModel.statusArray(),
                                                FModel.statusArray() + FModel.numberRows() + FModel.numberColumns());
        std::vector<TSaved> saved;
        for (;;) {
            Tick();
            const double objective = Solve(std::numeric_limits<int>::max());
            if (!std::isfinite(objective) || Rounded(objective) >= Target()) break;
            const double* x = FModel.primalColumnSolution();
            int largest = -1;
            std::vector<int> high;
            for (int c = 0; c < FColumns; ++c) {
                if (x[c] <= kIntegral || x[c] >= 1 - kIntegral) continue;
                if (largest < 0 || x[c] > x[largest]) largest = c;
                if (x[c] >= 0.9) high.push_back(c);
            }
            if (largest < 0) {
                std::vector<int> chosen;
                for (int c = 0; c < FColumns; ++c)
                    if (x[c] > 0.5) chosen.push_back(c);
                Record(std::move(chosen));
                break;
            }
            if (high.empty()) high.push_back(largest);
            for (int c : high) Fix(c, 1.0, saved);
        }
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) SetBounds(it->Column, it->Lower, it->Upper);
        FModel.copyinStatus(status.data());
    }

    // After an optimal solve: the cut rows it does not hold tight.
    void DropSlackCuts()
    {
        const double* activity = FModel.primalRowSolution();
        const double* lower = FModel.rowLower();
        std::vector<int> slack;
        for (int r = FCore.RowCount; r < FModel.numberRows(); ++r)
            if (activity[r] > lower[r] + 1e-6) slack.push_back(r);
        if (!slack.empty()) FModel.deleteRows(static_cast<int>(slack.size()), slack.data());
    }

    // Drops redundant columns, dearest first, and keeps the cover if it is the best.
    void Record(std::vector<int> chosen)
    {
        std::vector<int> count(FCore.RowCount, 0);
        for (int c : chosen)
            for (int r : FCore.Columns[c]) ++count[r];
        for (int r = 0; r < FCore.RowCount; ++r)
            if (count[r] == 0) return;
        std::sort(chosen.begin(), chosen.end(), [&](int a, int b) {
            return FCore.Costs[a] != FCore.Costs[b] ? FCore.Costs[a] > FCore.Costs[b] : a > b;
        });
        std::vector<int> kept;
        std::int64_t cost = 0;
        for (int c : chosen) {
            bool redundant = true;
            for (int r : FCore.Columns[c]) redundant &= count[r] >= 2;
            if (redundant) {
                for (int r : FCore.Columns[c]) --count[r];
            } else {
                kept.push_back(c);
                cost += FCore.Costs[c];
            }
        }
        // Worth polishing only when it is near the best.
        if (FOptions.LocalSearch && (FUpper == kNone || cost < FUpper + FUpper / 64))
            cost = ImproveCover(FCore, FColumnsOf, kept);
        if (cost < FUpper) {
            FUpper = cost;
            FBest = std::move(kept);
            Report();
        }
    }

    void Report()
    {
        if (FOuter) {
            FOuter->Report();
            return;
        }
        TSearchProgress progress;
        progress.Phase = TSearchPhase::Cover;
        progress.Steps = *FNodes;
        progress.Best = FUpper == kNone ? -1 : FUpper / FCore.ProgressUnit;
        progress.Bound = LowerBound() / FCore.ProgressUnit;
        FControl.Report(progress);
    }

    // The LP solution rounded: its columns by value, largest first, until
    // every row is covered.
    void Round(const std::vector<double>& x)
    {
        std::vector<int> order(FColumns);
        for (int c = 0; c < FColumns; ++c) order[c] = c;
        std::sort(order.begin(), order.end(), [&](int a, int b) { return x[a] != x[b] ? x[a] > x[b] : a < b; });
        std::vector<char> covered(FCore.RowCount, 0);
        int left = FCore.RowCount;
        std::vector<int> chosen;
        for (int c : order) {
            if (left == 0) break;
            if (FUpperBound[c] == 0.0) continue;
            bool gains = false;
            for (int r : FCore.Columns[c]) gains |= !covered[r];
            if (!gains) continue;
            chosen.push_back(c);
            for (int r : FCore.Columns[c])
                if (!covered[r]) {
                    covered[r] = 1;
                    --left;
                }
        }
        if (left == 0) Record(std::move(chosen));
    }

    struct TSaved {
        int Column;
        double Lower, Upper;
    };

    void SetBounds(int c, double lower, double upper)
    {
        FLowerBound[c] = lower;
        FUpperBound[c] = upper;
        FModel.setColumnBounds(c, lower, upper);
    }

    void Fix(int c, double value, std::vector<TSaved>& saved)
    {
        saved.push_back({c, FLowerBound[c], FUpperBound[c]});
        SetBounds(c, value, value);
    }

    // The LP of the current bounds: its objective, or infinity when nothing
    // below the target is left.
    double Solve(int iterations)
    {
        const std::int64_t target = Target();
        if (target != kNone) FModel.setDualObjectiveLimit(double(target) - 1 + 1e-6 + FLean);
        FModel.setMaximumIterations(iterations);
        FModel.dual();
        if (FModel.isProvenPrimalInfeasible() || FModel.isDualObjectiveLimitReached()) return kInfinite;
        if (FModel.isProvenOptimal() || FModel.isIterationLimitReached()) return FModel.objectiveValue();
        return std::numeric_limits<double>::quiet_NaN();
    }

    // The bound of column c's side (0 or 1) by a few dual iterations from
    // the node's basis, which is restored after.
    double Trial(int c, int side, const std::vector<unsigned char>& status)
    {
        const double lower = FLowerBound[c], upper = FUpperBound[c];
        SetBounds(c, side, side);
        const double value = Solve(kTrialIterations);
        SetBounds(c, lower, upper);
        FModel.copyinStatus(status.data());
        return value;
    }

    void Observe(int c, int side, double gain, double distance)
    {
        if (!std::isfinite(gain) || distance <= 0) return;
        FPseudo[c].Sum[side] += std::max(gain, 0.0) / distance;
        ++FPseudo[c].Count[side];
    }

    double Estimate(int c, int side) const
    {
        const TPseudocost& p = FPseudo[c];
        if (p.Count[side] > 0) return p.Sum[side] / p.Count[side];
        double sum = 0;
        int count = 0;
        for (const TPseudocost& q : FPseudo)
            if (q.Count[side] > 0) {
                sum += q.Sum[side] / q.Count[side];
                ++count;
            }
        return count > 0 ? sum / count : 1.0;
    }

    enum class TChoice { Branch, Fixed, Pruned };

    // The column to branch on (reliability branching); Fixed when a trial
    // showed one side hopeless and the column went to the other.
    TChoice Choose(const std::vector<double>& x, double objective, int& branch, std::vector<TSaved>& saved)
    {
        std::vector<int> fractional;
        for (int c = 0; c < FColumns; ++c)
            if (x[c] > kIntegral && x[c] < 1 - kIntegral) fractional.push_back(c);
        auto nearHalf = [&](int a, int b) {
            const double fa = std::min(x[a], 1 - x[a]), fb = std::min(x[b], 1 - x[b]);
            return fa != fb ? fa > fb : a < b;
        };
        if (!FOptions.StrongBranching) {
            branch = *std::min_element(fractional.begin(), fractional.end(), nearHalf);
            return TChoice::Branch;
        }
        std::vector<double> score(FColumns, -1.0);
        std::vector<int> unreliable;
        for (int c : fractional) {
            if (FPseudo[c].Count[0] >= kReliable && FPseudo[c].Count[1] >= kReliable)
                score[c] = std::max(Estimate(c, 0) * x[c], 1e-6) * std::max(Estimate(c, 1) * (1 - x[c]), 1e-6);
            else
                unreliable.push_back(c);
        }
        std::sort(unreliable.begin(), unreliable.end(), nearHalf);
        if (unreliable.size() > static_cast<std::size_t>(kStrongCandidates)) unreliable.resize(kStrongCandidates);
        if (!unreliable.empty()) {
            const std::vector<unsigned char> status(FModel.statusArray(),
                                                    FModel.statusArray() + FModel.numberRows() + FModel.numberColumns());
            for (int c : unreliable) {
                const double down = Trial(c, 0, status), up = Trial(c, 1, status);
                if (std::isnan(down) || std::isnan(up)) continue;
                if (down == kInfinite && up == kInfinite) return TChoice::Pruned;
                if (down == kInfinite || up == kInfinite) {
                    Fix(c, down == kInfinite ? 1.0 : 0.0, saved);
                    return TChoice::Fixed;
                }
                Observe(c, 0, down - objective, x[c]);
                Observe(c, 1, up - objective, 1 - x[c]);
                score[c] = std::max(down - objective, 1e-6) * std::max(up - objective, 1e-6);
            }
        }
        branch = -1;
        for (int c : fractional)
            if (branch < 0 || score[c] > score[branch]) branch = c;
        return TChoice::Branch;
    }

    // A node under the current bounds: its reductions and, where its rows fall
    // apart, its parts solved one by one; else its LP, rounding, reduced-cost
    // fixing and the branching choice, again after every column a trial fixed.
    // True: branch on `branch` (objective and x are the node's LP); false:
    // nothing better is left below it. first: the node's LP objective at its
    // first solve (infinity when pruned before or by it, NaN when not solved).
    bool Settle(int depth, std::vector<TSaved>& saved, double& first, double& objective, int& branch,
                std::vector<double>& x)
    {
        first = kInfinite;
        bool solved = false;
        for (;;) {
            if (FOptions.NodeReductions) {
                if (!Reduce(saved)) return false;
                if (FOptions.Components) {
                    const std::vector<TCoverPart> parts = FReducer.Parts();
                    if (parts.size() != 1) {
                        if (!solved) first = std::numeric_limits<double>::quiet_NaN();
                        SolveParts(parts);
                        return false;
                    }
                }
            }
            objective = Solve(std::numeric_limits<int>::max());
            if (!solved) {
                first = objective;
                solved = true;
            }
            if (std::isnan(objective)) {
                FControl.CheckCancel();
                if (FControl.Expired()) throw TTimeUp{};
                return false;  // numerically abandoned: nothing is claimed below this node
            }
            if (objective == kInfinite) return false;
            const std::int64_t bound = Rounded(objective);
            if (depth == 0) FRootBound[FPass - 1] = std::max(FRootBound[FPass - 1], bound);
            if (bound >= Target()) return false;
            x.assign(FModel.primalColumnSolution(), FModel.primalColumnSolution() + FColumns);
            const std::vector<double> reduced(FModel.dualColumnSolution(), FModel.dualColumnSolution() + FColumns);
            bool integral = true;
            for (int c = 0; c < FColumns && integral; ++c) integral = x[c] <= kIntegral || x[c] >= 1 - kIntegral;
            if (integral) {
                std::vector<int> chosen;
                for (int c = 0; c < FColumns; ++c)
                    if (x[c] > 0.5) chosen.push_back(c);
                Record(std::move(chosen));
                return false;
            }
            if (depth == 0 || *FNodes % 16 == 0) Round(x);
            if (bound >= Target()) return false;
            // Reduced-cost fixing: a column whose reduced cost alone closes the gap
            // stays at its bound in every better cover below this node.
            const double gap = double(Target()) - 1 + 1e-6 + FLean - objective;
            for (int c = 0; c < FColumns; ++c) {
                if (FLowerBound[c] == FUpperBound[c]) continue;
                if (x[c] < kIntegral && reduced[c] > gap)
                    Fix(c, 0.0, saved);
                else if (x[c] > 1 - kIntegral && -reduced[c] > gap)
                    Fix(c, 1.0, saved);
            }
            const TChoice choice = Choose(x, objective, branch, saved);
            if (choice == TChoice::Pruned) return false;
            if (choice == TChoice::Branch) return true;
        }
    }

    // The reductions under the current bounds, their columns fixed; false
    // when a row can no longer be covered.
    bool Reduce(std::vector<TSaved>& saved)
    {
        FState.resize(FColumns);
        for (int c = 0; c < FColumns; ++c) FState[c] = FLowerBound[c] == 1.0 ? 1 : FUpperBound[c] == 0.0 ? -1 : 0;
        FReduced.clear();
        const bool feasible = FReducer.Reduce(FState, FReduced);
        for (const auto& [c, value] : FReduced) Fix(c, value > 0 ? 1.0 : 0.0, saved);
        return feasible;
    }

    // A node whose rows fall into parts sharing no column (or none left):
    // each part searched on its own, smallest first, each only for covers
    // that can still beat the incumbent with the others at their LP bounds.
    void SolveParts(const std::vector<TCoverPart>& parts)
    {
        std::vector<int> chosen;
        std::int64_t spent = 0;
        for (int c = 0; c < FColumns; ++c)
            if (FLowerBound[c] == 1.0) {
                chosen.push_back(c);
                spent += FCore.Costs[c];
            }
        if (FUpper != kNone && spent >= FUpper) return;
        std::vector<std::size_t> order(parts.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return parts[a].Rows.size() != parts[b].Rows.size() ? parts[a].Rows.size() < parts[b].Rows.size()
                                                                : parts[a].Rows[0] < parts[b].Rows[0];
        });
        std::vector<TCoverProblem> problems(parts.size());
        std::vector<int> index(FCore.RowCount, -1);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const TCoverPart& part = parts[order[i]];
            TCoverProblem& problem = problems[i];
            problem.RowCount = static_cast<int>(part.Rows.size());
            problem.ProgressUnit = FCore.ProgressUnit;
            for (std::size_t r = 0; r < part.Rows.size(); ++r) index[part.Rows[r]] = static_cast<int>(r);
            for (int c : part.Columns) {
                std::vector<int> rows;
                for (int r : FReducer.LiveRows(c)) rows.push_back(index[r]);
                problem.Columns.push_back(std::move(rows));
                problem.Costs.push_back(FCore.Costs[c]);
            }
        }
        std::vector<std::unique_ptr<TLpSearch>> searches;
        std::vector<std::int64_t> bounds;
        std::int64_t rest = 0;  // the LP bounds of the parts not yet searched
        for (const TCoverProblem& problem : problems) {
            searches.push_back(std::make_unique<TLpSearch>(problem, FControl, FOptions, this));
            const std::int64_t bound = searches.back()->LpBound();
            if (bound == kNone) return;
            bounds.push_back(bound);
            rest += bound;
        }
        for (std::size_t i = 0; i < problems.size(); ++i) {
            rest -= bounds[i];
            const std::int64_t limit = FUpper == kNone ? kNone : FUpper - spent - rest;
            if (limit != kNone && limit <= bounds[i]) return;
            const TCoverSolution found = searches[i]->Below(limit);
            if (!found.Proven) throw TTimeUp{};
            if (found.Columns.empty()) return;
            spent += found.Cost;
            for (int c : found.Columns) chosen.push_back(parts[order[i]].Columns[c]);
        }
        Record(std::move(chosen));
    }

    // The branches of a node, depth first.
    void Children(int depth, int branch, const std::vector<double>& x, double objective)
    {
        // The second child starts from this node's basis, not from wherever
        // the first child's subtree left the LP.
        const std::vector<unsigned char> basis = Basis();
        const double lower = FLowerBound[branch], upper = FUpperBound[branch];
        SetBounds(branch, 1, 1);
        Observe(branch, 1, Node(depth + 1) - objective, 1 - x[branch]);
        if (FModel.numberRows() + FModel.numberColumns() == static_cast<int>(basis.size()))
            FModel.copyinStatus(basis.data());
        SetBounds(branch, 0, 0);
        Observe(branch, 0, Node(depth + 1) - objective, x[branch]);
        SetBounds(branch, lower, upper);
    }

    std::vector<unsigned char> Basis() const
    {
        return std::vector<unsigned char>(FModel.statusArray(),
                                          FModel.statusArray() + FModel.numberRows() + FModel.numberColumns());
    }

    void CountNode()
    {
        ++*FNodes;
        if (FOptions.NodeLimit != 0 && *FNodes > FOptions.NodeLimit) throw TTimeUp{};
        Tick();
        Report();
    }

    // Depth first below the current bounds; the node's LP objective at its
    // first solve.
    double Node(int depth)
    {
        CountNode();
        std::vector<TSaved> saved;
        double first = kInfinite, objective = 0;
        int branch = -1;
        std::vector<double> x;
        if (Settle(depth, saved, first, objective, branch, x)) Children(depth, branch, x, objective);
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) SetBounds(it->Column, it->Lower, it->Upper);
        return first;
    }

    // An open node of the best-bound search: the bounds that make it, from
    // the root, and its parent's LP objective as its bound.
    struct TOpen {
        double Bound = -kInfinite;
        std::uint64_t Order = 0;
        int Depth = 0;
        int Column = -1;  // the branch that made it, for the pseudocosts
        int Side = 0;
        double Distance = 0;
        std::vector<std::pair<int, signed char>> Fixed;
        std::vector<unsigned char> Basis;  // the parent's; empty once the store is half full
    };
    // The heap's top is the least bound, the newest among equals.
    struct TWorse {
        bool operator()(const TOpen& a, const TOpen& b) const
        {
            return a.Bound != b.Bound ? a.Bound > b.Bound : a.Order < b.Order;
        }
    };

    static std::size_t Bytes(const TOpen& node)
    {
        return sizeof(TOpen) + node.Fixed.capacity() * sizeof(node.Fixed[0]) + node.Basis.capacity();
    }

    void Push(std::vector<TOpen>& open, TOpen node)
    {
        node.Order = ++FOrder;
        FStoreBytes += Bytes(node);
        open.push_back(std::move(node));
        std::push_heap(open.begin(), open.end(), TWorse{});
    }

    void Restore(const std::vector<std::pair<int, signed char>>& fixed)
    {
        for (int c = 0; c < FColumns; ++c)
            if (FLowerBound[c] != 0.0 || FUpperBound[c] != 1.0) SetBounds(c, 0, 1);
        for (const auto& [c, value] : fixed) SetBounds(c, value > 0 ? 1 : 0, value > 0 ? 1 : 0);
    }

    // Best bound first, with plunging: a node's up branch is taken next while
    // its bound rounds to no more than the best open one's; past the store's
    // size a node's subtree is searched depth first instead.
    void BestFirst()
    {
        std::vector<TOpen> open;
        FStoreBytes = 0;
        Push(open, TOpen{});
        try {
            while (!open.empty()) {
                std::pop_heap(open.begin(), open.end(), TWorse{});
                TOpen node = std::move(open.back());
                open.pop_back();
                FStoreBytes -= Bytes(node);
                if (std::isfinite(node.Bound)) {
                    // No open node lies below this one's bound.
                    const std::int64_t bound = Rounded(node.Bound);
                    if (bound >= Target()) continue;
                    FRootBound[FPass - 1] = std::max(FRootBound[FPass - 1], bound);
                }
                Restore(node.Fixed);
                if (node.Basis.size() == static_cast<std::size_t>(FModel.numberRows() + FModel.numberColumns()))
                    FModel.copyinStatus(node.Basis.data());
                Plunge(std::move(node), open);
            }
        } catch (...) {
            Restore({});
            throw;
        }
        Restore({});
    }

    void Plunge(TOpen node, std::vector<TOpen>& open)
    {
        std::vector<std::pair<int, signed char>> fixed = std::move(node.Fixed);
        for (;;) {
            CountNode();
            std::vector<TSaved> saved;
            double first = kInfinite, objective = 0;
            int branch = -1;
            std::vector<double> x;
            const bool more = Settle(node.Depth, saved, first, objective, branch, x);
            if (node.Column >= 0) Observe(node.Column, node.Side, first - node.Bound, node.Distance);
            if (!more) return;
            for (const TSaved& s : saved) fixed.emplace_back(s.Column, FLowerBound[s.Column] == 1.0 ? 1 : -1);
            if (FStoreBytes > FOptions.NodeStoreBytes) {
                Children(node.Depth, branch, x, objective);
                return;
            }
            const bool onward =
                open.empty() || Rounded(objective) <= Rounded(open.front().Bound);
            TOpen down;
            down.Bound = objective;
            down.Depth = node.Depth + 1;
            down.Column = branch;
            down.Side = 0;
            down.Distance = x[branch];
            down.Fixed = fixed;
            down.Fixed.emplace_back(branch, -1);
            if (FStoreBytes < FOptions.NodeStoreBytes / 2) down.Basis = Basis();
            TOpen up;
            up.Bound = objective;
            up.Depth = node.Depth + 1;
            up.Column = branch;
            up.Side = 1;
            up.Distance = 1 - x[branch];
            if (!onward) {
                up.Fixed = fixed;
                up.Fixed.emplace_back(branch, 1);
                up.Basis = down.Basis;
            }
            Push(open, std::move(down));
            if (!onward) {
                Push(open, std::move(up));
                return;
            }
            fixed.emplace_back(branch, 1);
            SetBounds(branch, 1, 1);
            node = std::move(up);
        }
    }
};

}  // namespace

TCoverSolution SolveCoverWithLp(const TCoverProblem& core, const std::vector<int>& incumbent,
                                const TSearchControl& control, const TLpOptions& options)
{
    return TLpSearch(core, control, options).Run(incumbent);
}
