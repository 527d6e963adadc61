#include "TableTextWriter.h"

#include <algorithm>
#include <vector>

#include "EngineText.h"
#include "TruthTable.h"

namespace {

// A truth glyph as bytes. Each pair differs in its last byte only (И and Л are
// D0 98 and D0 9B in UTF-8), so switching a cell is a one-byte store.
struct TGlyphBytes {
    std::string_view True, False;
    std::size_t Width() const { return True.size(); }
    char Last(bool value) const { return (value ? True : False).back(); }
};

TGlyphBytes GlyphBytes(TGlyphMode mode, TTextEncoding encoding)
{
    if (mode == TGlyphMode::Digits) return {"1", "0"};
    if (encoding == TTextEncoding::Cp1251) return {"\xC8", "\xCB"};
    return {"\xD0\x98", "\xD0\x9B"};
}

std::string HeaderLine(const TTruthTable& table, char separator, TTextEncoding encoding)
{
    std::string line;
    for (char letter : table.VariableLetters()) {
        line += letter;
        line += separator;
    }
    line += encoding == TTextEncoding::Cp1251 ? ToEngineBytes(table.Expression()) : table.Expression();
    return line;
}

// Bytes of one assignment line, CR LF included.
std::uint64_t RowLength(const TTruthTable& table, const TGlyphBytes& glyphs)
{
    const std::uint64_t cells = table.ColumnCount();
    return cells * glyphs.Width() + (cells - 1) + 2;
}

// A block of 2^k rows fits L2 (4096 rows of the longest line, 82 bytes, are
// 328 KiB) and is big enough that one write(2) per block costs little.
constexpr int kBlockBits = 12;

// The runs of lines of one block whose result is value, each after a break.
void WriteSelectedLines(const char* block, std::size_t rowLength, const std::vector<std::uint64_t>& result,
                        std::uint64_t firstRow, std::size_t wordRows, std::size_t rows, bool value, TByteSink& sink)
{
    const std::uint64_t used = wordRows == 64 ? ~0ull : (1ull << wordRows) - 1;
    for (std::size_t p = 0; p < rows; p += 64) {
        std::uint64_t bits = (value ? result[(firstRow + p) / 64] : ~result[(firstRow + p) / 64]) & used;
        while (bits != 0) {
            const int first = __builtin_ctzll(bits);
            const std::uint64_t rest = bits >> first;
            const int run = ~rest == 0 ? 64 - first : __builtin_ctzll(~rest);
            const char* start = block + (p + first) * rowLength;
            sink.Write("\r\n", 2);
            sink.Write(start, run * rowLength - 2);
            bits = run + first >= 64 ? 0 : bits & ~(((1ull << run) - 1) << first);
        }
    }
}

}  // namespace

std::uint64_t TableTextSize(const TTruthTable& table, TSeparator separator, TTextEncoding encoding)
{
    const TGlyphBytes glyphs = GlyphBytes(table.GlyphMode(), encoding);
    const std::uint64_t rows = table.RowCount() - 1;
    // Every line break belongs to one assignment line but the last, whose
    // break is the header's instead.
    return HeaderLine(table, static_cast<char>(separator), encoding).size() + rows * RowLength(table, glyphs);
}

// The low k digits of a row depend only on its place in a block, and the high
// ones are the same throughout a block and change like a binary counter: about
// two columns per block. So the block is laid out once, and each next one only
// patches the high digits that changed and the result glyph of every line.
void WriteTableText(const TTruthTable& table, TSeparator separator, TTextEncoding encoding, TByteSink& sink)
{
    WriteTableText(table, separator, encoding, sink, std::nullopt);
}

void WriteTableText(const TTruthTable& table, TSeparator separator, TTextEncoding encoding, TByteSink& sink,
                    std::optional<bool> onlyResult)
{
    const char sep = static_cast<char>(separator);
    const TGlyphBytes glyphs = GlyphBytes(table.GlyphMode(), encoding);
    const int n = table.VariableCount();
    const int k = std::min(n, kBlockBits);
    const std::size_t rowsPerBlock = std::size_t{1} << k;
    const std::uint64_t blocks = std::uint64_t{1} << (n - k);
    const std::size_t rowLength = RowLength(table, glyphs);
    const std::size_t cellStride = glyphs.Width() + 1;
    const std::size_t patchOffset = glyphs.Width() - 1;  // the byte that tells true from false
    auto cellByte = [&](int column) { return column * cellStride + patchOffset; };

    // Filtered, each line brings the break before it, so the text still ends without one.
    const std::string header = HeaderLine(table, sep, encoding) + (onlyResult ? "" : "\r\n");
    sink.Write(header.data(), header.size());

    std::vector<char> block(rowsPerBlock * rowLength);
    for (std::size_t p = 0; p < rowsPerBlock; ++p) {
        char* line = block.data() + p * rowLength;
        for (int column = 0; column <= n; ++column) {
            const bool value = column < n && ((p >> (n - 1 - column)) & 1);
            std::copy_n((value ? glyphs.True : glyphs.False).data(), glyphs.Width(), line + column * cellStride);
            line[column * cellStride + glyphs.Width()] = column < n ? sep : '\r';
        }
        line[rowLength - 1] = '\n';
    }

    const std::vector<std::uint64_t>& result = table.ResultWords();
    const char byteOf[2] = {glyphs.Last(false), glyphs.Last(true)};
    const std::size_t resultByte = cellByte(n);
    struct TPatch {
        std::size_t Offset;
        char Byte;
    };
    std::vector<TPatch> patches;

    for (std::uint64_t b = 0; b < blocks; ++b) {
        patches.clear();
        if (b > 0) {
            // Bit t of the block number is row-index bit k + t, column n-1-k-t.
            for (std::uint64_t changed = b ^ (b - 1); changed != 0; changed &= changed - 1) {
                const int t = __builtin_ctzll(changed);
                patches.push_back(TPatch{cellByte(n - 1 - k - t), byteOf[(b >> t) & 1]});
            }
        }
        const std::uint64_t firstRow = b * rowsPerBlock;
        char* line = block.data();
        for (std::size_t p = 0; p < rowsPerBlock; p += 64) {
            const std::uint64_t word = result[(firstRow + p) / 64];
            // Blocks are whole words, or the whole table when it is shorter.
            const std::size_t count = std::min<std::size_t>(64, rowsPerBlock);
            for (std::size_t q = 0; q < count; ++q, line += rowLength) {
                for (const TPatch& patch : patches) line[patch.Offset] = patch.Byte;
                line[resultByte] = byteOf[(word >> q) & 1];
            }
        }
        if (onlyResult) {
            WriteSelectedLines(block.data(), rowLength, result, firstRow, std::min<std::size_t>(rowsPerBlock, 64),
                               rowsPerBlock, *onlyResult, sink);
            continue;
        }
        // The last line has no break after it.
        sink.Write(block.data(), block.size() - (b + 1 == blocks ? 2 : 0));
    }
}
