/*
 * Turns the output of `mutool trace` into a list of placed glyphs and checks that list for boxes
 * and clipped letters. DrawnGlyphs reads the trace line by line as a small state machine: clip,
 * text and span lines update the state, and a glyph line combines that state into one DrawnGlyph.
 * All positions pass through the trace's matrices, so glyphs and clips share the page's
 * coordinates and can be compared. GlyphFaults and DrawnText then work on the finished list alone,
 * both with the same small tolerance at the edges.
 */
#include "tests/posix/drawn_glyphs.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <sstream>

#include "generation/utf8.h"
#include "tests/posix/pdftk_support.h"

namespace tamsel::test {
namespace {

using Matrix = std::array<double, 6>;

// The value of `name="…"` in a line of the trace, "" when absent.
std::string Attribute(const std::string& line, const std::string& name) {
    // The leading space keeps a short name from matching the tail of a longer one: `x` must not be
    // found in `max="…"`.
    const std::string key = " " + name + "=\"";
    const std::size_t start = line.find(key);
    if (start == std::string::npos) return "";
    const std::size_t from = start + key.size();
    return line.substr(from, line.find('"', from) - from);
}

double Number(const std::string& line, const std::string& name) { return std::atof(Attribute(line, name).c_str()); }

// An absent attribute arrives as empty text: the reads fail before storing anything and the
// identity remains. Four numbers fill the scale part and leave the offset at 0.
Matrix MatrixOf(const std::string& text) {
    Matrix m{1, 0, 0, 1, 0, 0};
    std::istringstream in(text);
    for (double& value : m) in >> value;
    return m;
}

std::pair<double, double> Apply(const Matrix& m, double x, double y) {
    return {m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]};
}

// The trace's XML escapes read back.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        // For `&#x27;` the entity is `#x27`, read from its third character as hexadecimal 27, an
        // apostrophe. An entity that matches no branch adds nothing to the result.
        const std::size_t end = text.find(';', i);
        const std::string entity = text.substr(i + 1, end - i - 1);
        if (entity == "amp")
            out += '&';
        else if (entity == "lt")
            out += '<';
        else if (entity == "gt")
            out += '>';
        else if (entity == "quot")
            out += '"';
        else if (entity == "apos")
            out += '\'';
        else if (entity.starts_with("#x"))
            out += EncodeUtf8(std::u32string(1, static_cast<char32_t>(std::strtoul(entity.c_str() + 2, nullptr, 16))));
        else if (entity.starts_with("#"))
            out += EncodeUtf8(std::u32string(1, static_cast<char32_t>(std::strtoul(entity.c_str() + 1, nullptr, 10))));
        // Leaves i on the semicolon, which the loop's own step then passes.
        i = end;
    }
    return out;
}

// Both bounds count as inside, widened by the slack: with a low bound of 96, 95.995 passes and
// 95.98 does not.
bool Within(double value, double low, double high) {
    constexpr double kSlack = 0.01;
    return value >= low - kSlack && value <= high + kSlack;
}

}  // namespace

std::vector<DrawnGlyph> DrawnGlyphs(const std::string& pdf) {
    std::istringstream trace(Capture("mutool trace " + ShellQuoted(pdf) + " 2>/dev/null"));
    std::vector<DrawnGlyph> glyphs;
    std::vector<PageArea> clips;  // intersected, innermost last
    std::vector<std::pair<double, double>> path;
    Matrix pathMatrix{}, textMatrix{};
    double size = 0;
    std::string font;
    int page = 0;
    bool inClipPath = false;
    for (std::string line; std::getline(trace, line);) {
        const std::size_t tag = line.find('<');
        if (tag == std::string::npos) continue;
        // This view points into `line`, so it holds only until the next line is read.
        const std::string_view element = std::string_view(line).substr(tag);
        if (element.starts_with("<page ")) {
            ++page;
            // Clips must not carry over from one page to the next.
            clips.clear();
        } else if (element.starts_with("<clip_path") || element.starts_with("<clip_stroke_path")) {
            inClipPath = true;
            path.clear();
            pathMatrix = MatrixOf(Attribute(line, "transform"));
        } else if (inClipPath && (element.starts_with("<moveto") || element.starts_with("<lineto"))) {
            path.push_back(Apply(pathMatrix, Number(line, "x"), Number(line, "y")));
        } else if (element.starts_with("</clip_path") || element.starts_with("</clip_stroke_path")) {
            inClipPath = false;
            // Starts inside out so that the first point sets all four sides. A path without points
            // stays inverted, and every glyph drawn under it then counts as outside.
            PageArea area{1e9, 1e9, -1e9, -1e9};
            for (const auto& [x, y] : path) {
                area = {std::min(area.left, x), std::min(area.top, y), std::max(area.right, x),
                        std::max(area.bottom, y)};
            }
            // Each entry already holds the intersection with those below it, so the last one alone
            // is the clip in force. An outer clip from 96 to 320 and an inner one from 100 to 400
            // leave 100 to 320, and a pop brings back the outer one.
            if (!clips.empty()) {
                const PageArea& outer = clips.back();
                area = {std::max(area.left, outer.left), std::max(area.top, outer.top),
                        std::min(area.right, outer.right), std::min(area.bottom, outer.bottom)};
            }
            clips.push_back(area);
        } else if (element.starts_with("<pop_clip")) {
            if (!clips.empty()) clips.pop_back();
        } else if (element.starts_with("<fill_text")) {
            textMatrix = MatrixOf(Attribute(line, "transform"));
        } else if (element.starts_with("<span ")) {
            font = Attribute(line, "font");
            size = MatrixOf(Attribute(line, "trm"))[0];
        } else if (element.starts_with("<g ")) {
            DrawnGlyph glyph;
            glyph.character = Unescaped(Attribute(line, "unicode"));
            if (glyph.character == " ") continue;
            const std::string id = Attribute(line, "glyph");
            // An id that does not begin with a digit is a name: `zero` gives -1, `.notdef` gives 0
            // and `36` gives 36. An absent id also ends as 0, through atoi.
            const bool named = !id.empty() && (id[0] < '0' || id[0] > '9');
            glyph.glyph = named ? (id == ".notdef" ? 0 : -1) : std::atoi(id.c_str());
            glyph.font = font;
            glyph.page = page;
            glyph.size = size;
            // The advance is a fraction of the font size: 0.5 at size 12 moves 6 units before the
            // text matrix applies.
            const double x = Number(line, "x"), y = Number(line, "y"), advance = Number(line, "adv") * size;
            const auto [left, baseline] = Apply(textMatrix, x, y);
            const auto [right, unused] = Apply(textMatrix, x + advance, y);
            // Up is a growing y before the matrix. With a matrix of 1 0 0 -1 0 792, y 700 and size
            // 12, the baseline lands at 92 and the top at 86, smaller because the page counts
            // downwards.
            const auto [unusedToo, top] = Apply(textMatrix, x, y + size / 2);
            // A mirroring matrix can put the end of the advance left of its start.
            glyph.left = std::min(left, right);
            glyph.right = std::max(left, right);
            glyph.baseline = baseline;
            glyph.top = top;
            glyph.clipped = !clips.empty();
            if (glyph.clipped) glyph.clip = clips.back();
            glyphs.push_back(std::move(glyph));
        }
    }
    return glyphs;
}

std::vector<std::string> GlyphFaults(const std::vector<DrawnGlyph>& glyphs) {
    std::vector<std::string> faults;
    for (const DrawnGlyph& g : glyphs) {
        const std::string where = " in " + g.font + " on page " + std::to_string(g.page) + " at " +
                                  std::to_string(g.left) + ", " + std::to_string(g.baseline);
        if (g.glyph == 0) faults.push_back("« " + g.character + " » drawn as the missing glyph" + where);
        // Without a clip this compares against an all-zero rectangle and means nothing, hence the
        // test of `clipped` below. One glyph can give two faults, one for the box and one for the
        // clip.
        const bool inside = Within(g.left, g.clip.left, g.clip.right) && Within(g.right, g.clip.left, g.clip.right) &&
                            Within(g.baseline, g.clip.top, g.clip.bottom) && Within(g.top, g.clip.top, g.clip.bottom);
        if (g.clipped && !inside) faults.push_back("« " + g.character + " » drawn outside its clip" + where);
    }
    return faults;
}

std::string DrawnText(const std::vector<DrawnGlyph>& glyphs, const PageArea& area, int page) {
    // Points into `glyphs`, which outlives this list, so sorting moves no strings.
    std::vector<const DrawnGlyph*> inside;
    for (const DrawnGlyph& g : glyphs) {
        // Glyphs numbered -1 are kept, since they were found by name.
        if (g.page == page && g.glyph != 0 && Within(g.left, area.left, area.right) &&
            Within(g.baseline, area.top, area.bottom)) {
            inside.push_back(&g);
        }
    }
    std::stable_sort(inside.begin(), inside.end(), [](const DrawnGlyph* a, const DrawnGlyph* b) {
        if (std::abs(a->baseline - b->baseline) > 1) return a->baseline < b->baseline;
        return a->left < b->left;
    });
    std::string text;
    for (const DrawnGlyph* g : inside) text += g->character;
    return text;
}

// Drops the plain space byte only, which never occurs inside a multi-byte UTF-8 character, so
// accented letters stay whole. A no-break space stays too, just as DrawnGlyphs keeps it.
std::string WithoutSpaces(const std::string& text) {
    std::string out;
    std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

}  // namespace tamsel::test
