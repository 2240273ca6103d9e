// The canvas against pixels recorded from the Windows drawing calls
// (tests/fixtures/gdi, whose README says what each recording is worth): every
// case drawn on a bitmap and on a printed page read back in device pixels.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/vcl/graphics.h"
#include "tests/support/test_support.h"
#include "tests/vcl/printed_pixels_fixture.h"

namespace {

namespace fs = std::filesystem;

const fs::path& CaseDir()
{
    static const fs::path dir = fs::path(KVR_SOURCE_DIR) / "tests/fixtures/gdi";
    return dir;
}

// One recording, found by name: the calls in name.gdi and the pixels in name.expected.txt.
struct Case {
    // Not explicit, so that a bare {"name"} in the table means every pixel compared and a
    // difference failing the test.
    Case(std::string n, std::vector<TRect> out = {}, bool req = true)
        : name(std::move(n)), leftOut(std::move(out)), required(req) {}
    std::string name;
    // Pixels left out: where the recording is not backed by the platform
    // itself, or drawn with a pen this canvas does not offer.
    std::vector<TRect> leftOut;
    bool required;   // otherwise only reported
};

const std::vector<Case>& Cases()
{
    // The rectangles exclude their right and bottom edges: {7, 0, 20, 8} leaves out columns 7 to
    // 19 of rows 0 to 7. Pictures are matched to cases by position in this list.
    static const std::vector<Case> cases = {
        {"g01_rect_1px"},
        {"g02_rect_null_pen", {{7, 0, 20, 8}}},                  // RoundRect with a null pen
        {"g03_rect_wide"},
        {"g04_rect_insideframe", {}, false},                    // inside-frame pens
        {"g05_lineto_end"},
        {"g06_polyline"},
        {"g07_wide_caps"},
        {"g08_wide_joins", {{22, 0, 66, 24}}},                   // flat and square caps, miter and bevel joins
        {"g09_dot_pen_1", {{0, 26, 40, 27}, {28, 8, 38, 18}}},   // pattern at a second LineTo, dotted Rectangle
        {"g10_dot_pen_4"},
        {"g11_dot_pen_opaque"},
        {"g12_fillrect", {{10, 2, 15, 7}}},                      // a reversed rectangle
        {"g13_polygon", {}, false},
        {"g14_roundrect", {}, false},
        {"g15_pixel_clip", {}, false},
    };
    return cases;
}

// ---- the recording -------------------------------------------------------------

struct Recording {
    int width = 0, height = 0;
    std::vector<std::string> rows;   // a legend character a pixel
    std::map<char, QRgb> legend;
};

// Red comes first here, unlike the 0x colours of the scripts: "FF0000" gives opaque red,
// 0xFFFF0000.
QRgb ParseHex(const std::string& s) { return 0xFF000000u | QRgb(std::stoul(s, nullptr, 16)); }

// The map's rows are "  7 .AA..." under a header of column numbers; the legend
// reads "legend: .=#FFFFFF, A=#000000".
Recording ReadRecording(const fs::path& file)
{
    // Lines that fit none of the three forms are skipped without a word; EveryCaseIsReadAndListed
    // catches a lost row by the row count.
    Recording rec;
    std::istringstream in(kvrtest::ReadFile(file));
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string first, rest;
        words >> first >> rest;
        if (first == "canvas") {
            // "canvas 40x28" gives 40 and 28. This line must come before the rows, whose length is
            // checked against the width.
            std::sscanf(rest.c_str(), "%dx%d", &rec.width, &rec.height);
        } else if (first == "legend:") {
            // Works on the whole line around each '=': the character before it is the key, and the
            // six digits start two places after it, past the '#'.
            for (std::size_t at = line.find('='); at != std::string::npos; at = line.find('=', at + 1))
                rec.legend[line[at - 1]] = ParseHex(line.substr(at + 2, 6));
        } else if (first == std::to_string(rec.rows.size()) && int(rest.size()) == rec.width && words.peek() == EOF) {
            // Only the next row in sequence gets here, with exactly width characters and nothing
            // after them. That keeps the header of column numbers out; it also means that one
            // rejected row stops all those after it, since the expected number no longer advances.
            rec.rows.push_back(rest);
        }
    }
    return rec;
}

// ---- the calls -----------------------------------------------------------------

TColor ParseColour(const std::string& s)
{
    // "green" is full green, 0x00FF00, which the VCL calls clLime; clGreen is the darker shade.
    static const std::map<std::string, TColor> names = {
        {"black", clBlack}, {"white", clWhite}, {"red", clRed},
        {"green", clLime}, {"blue", clBlue}, {"yellow", clYellow}};
    if (auto it = names.find(s); it != names.end())
        return it->second;
    if (s.rfind("0x", 0) == 0)
        return TColor(std::stoul(s, nullptr, 16) & 0xFFFFFF);   // a COLORREF: 0x00BBGGRR
    throw std::invalid_argument("unknown colour " + s);
}

// Plays the calls on a canvas. The canvas's brush is also the background the
// gaps of a dotted line take, so lines get the background mode and colour and
// shapes the brush.
class Player {
public:
    // The canvas starts as a fresh device context does.
    explicit Player(TCanvas* c) : c_(c) { vcltest::StartCanvas(c, clBlack, clWhite); }

    // Settings carry over from line to line, so order matters. A line that throws, through a bad
    // colour, a missing number or an unknown call, fails the test but the rest is still played.
    void Run(const std::string& script)
    {
        std::istringstream in(script);
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            // Counted before blank lines and comments are skipped, so the number reported is the
            // one in the script file.
            ++n;
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream words(line);
            std::string call;
            words >> call;
            try {
                Play(call, words);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "line " << n << " \"" << line << "\": " << e.what();
            }
        }
    }

private:
    // Stops at the first word that is not a number and leaves the stream failed; to read on, the
    // caller must clear it, as fillrect does.
    static std::vector<int> Numbers(std::istringstream& in)
    {
        std::vector<int> v;
        for (int k; in >> k;)
            v.push_back(k);
        return v;
    }

    static std::vector<TPoint> Points(std::istringstream& in)
    {
        std::vector<int> v = Numbers(in);
        std::vector<TPoint> pts;
        // Takes the numbers in pairs; an odd one at the end is ignored.
        for (std::size_t i = 0; i + 1 < v.size(); i += 2)
            pts.emplace_back(v[i], v[i + 1]);
        return pts;
    }

    // Lines and shapes share the canvas's one brush, so this or ForShapes has to run just before
    // the drawing call. Setting the brush when the script names it would let the background colour
    // and the fill overwrite each other.
    void ForLines()
    {
        c_->Brush->Style = opaque_ ? bsSolid : bsClear;
        c_->Brush->Color = background_;
    }

    void ForShapes()
    {
        c_->Brush->Style = brushClear_ ? bsClear : bsSolid;
        c_->Brush->Color = brush_;
    }

    // Background and brush calls only store their values for ForLines and ForShapes, while pen
    // calls go straight to the canvas. The order of the branches counts: pixel, fillrect and
    // moveto stand before the penMissing_ test because they draw nothing with the pen.
    void Play(const std::string& call, std::istringstream& in)
    {
        std::string word;
        if (call == "size") {
            // the canvas comes at its size
        } else if (call == "pen") {
            // A short line keeps the defaults: "pen red" is one pixel wide and solid.
            int width = 1;
            in >> word >> width;
            c_->Pen->Color = ParseColour(word);
            c_->Pen->Width = width;
            std::string style = "solid";
            in >> style;
            static const std::map<std::string, TPenStyle> styles = {
                {"solid", psSolid}, {"null", psClear}, {"dot", psDot}, {"dash", psDash}};
            auto it = styles.find(style);
            // An unknown style turns off line and shape calls until a later pen line names a known
            // one; the solid style set below is not drawn with meanwhile.
            penMissing_ = it == styles.end();
            c_->Pen->Style = penMissing_ ? psSolid : it->second;
        } else if (call == "extpen") {
            penMissing_ = true;
        } else if (call == "brush") {
            in >> word;
            // "clear" leaves the stored colour alone and only stops the fill.
            brushClear_ = word == "clear";
            if (!brushClear_)
                brush_ = ParseColour(word);
        } else if (call == "bkmode") {
            in >> word;
            opaque_ = word == "opaque";
        } else if (call == "bkcolor") {
            in >> word;
            background_ = ParseColour(word);
        } else if (call == "pixel") {
            int x = 0, y = 0;
            in >> x >> y >> word;
            c_->SetPixel(x, y, ParseColour(word));
        } else if (call == "fillrect") {
            std::vector<int> v = Numbers(in);
            // Numbers ended on a failed read, either at the end of the line or at a colour. After
            // "fillrect 0 0 4 3 red" it has taken 0, 0, 4, 3, and clearing the failure lets "red"
            // be read.
            in.clear();
            ForShapes();
            if (in >> word) {
                // This colour serves one call: brush_ is unchanged, and the next shape goes back
                // to it.
                c_->Brush->Style = bsSolid;
                c_->Brush->Color = ParseColour(word);
            }
            c_->FillRect(TRect(v.at(0), v.at(1), v.at(2), v.at(3)));
        } else if (call == "moveto") {
            // Too few numbers make at() throw, which Run reports with the line.
            std::vector<int> v = Numbers(in);
            c_->MoveTo(v.at(0), v.at(1));
        } else if (penMissing_) {
            // drawn with a pen the canvas does not offer: left out
        } else if (call == "lineto") {
            std::vector<int> v = Numbers(in);
            ForLines();
            c_->LineTo(v.at(0), v.at(1));
        } else if (call == "polyline") {
            ForLines();
            c_->Polyline(Points(in));
        } else if (call == "polygon") {
            ForShapes();
            c_->Polygon(Points(in));
        } else if (call == "rect") {
            std::vector<int> v = Numbers(in);
            ForShapes();
            c_->Rectangle(v.at(0), v.at(1), v.at(2), v.at(3));
        } else if (call == "roundrect") {
            std::vector<int> v = Numbers(in);
            ForShapes();
            c_->RoundRect(v.at(0), v.at(1), v.at(2), v.at(3), v.at(4), v.at(5));
        } else {
            throw std::invalid_argument("unknown call");
        }
    }

    TCanvas* c_;
    TColor brush_ = clWhite;
    bool brushClear_ = false;
    bool opaque_ = true;
    TColor background_ = clWhite;
    // Set while the script's current pen has no counterpart on the canvas.
    bool penMissing_ = false;
};

// ---- comparing -----------------------------------------------------------------

bool Near(QRgb a, QRgb b)
{
    // Two levels of rounding are allowed in each channel, and alpha is ignored: 253 matches 255,
    // 252 does not.
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

bool LeftOut(const Case& k, int x, int y)
{
    for (const TRect& r : k.leftOut)
        if (x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom)
            return true;
    return false;
}

struct Comparison {
    int differing = 0;
    std::string expected, got;   // as maps: legend characters, '?' another colour, ' ' left out
};

// Builds both maps in one pass, so that a failure shows the two pictures as text, row under row.
Comparison Compare(const Case& k, const Recording& rec, const QImage& img)
{
    Comparison c;
    for (int y = 0; y < rec.height; ++y) {
        c.expected += "\n  ";
        c.got += "\n  ";
        for (int x = 0; x < rec.width; ++x) {
            // A blank in both maps keeps them equal here, and the pixel is not counted.
            if (LeftOut(k, x, y)) {
                c.expected += ' ';
                c.got += ' ';
                continue;
            }
            const char want = rec.rows[y][x];
            // A page that could not be read is taken as black; PrintAndReadBack has already failed
            // the test for it.
            const QRgb pixel = img.isNull() ? 0 : img.pixel(x, y);
            char seen = '?';
            // The last legend entry within tolerance names the pixel. The maps agree with the
            // count only while legend colours lie further apart than Near allows.
            for (const auto& [ch, rgb] : rec.legend)
                if (Near(pixel, rgb))
                    seen = ch;
            c.expected += want;
            c.got += seen;
            if (!Near(pixel, rec.legend.at(want)))
                ++c.differing;
        }
    }
    return c;
}

std::string Script(const Case& k) { return kvrtest::ReadFile(CaseDir() / (k.name + ".gdi")); }

Recording RecordingOf(const Case& k) { return ReadRecording(CaseDir() / (k.name + ".expected.txt")); }

// Checks the pictures against the recordings; prints a line a case.
void Check(const char* canvas, const std::vector<QImage>& pictures)
{
    // Expects one picture for each case, in the order of Cases().
    for (std::size_t i = 0; i < Cases().size(); ++i) {
        const Case& k = Cases()[i];
        const Recording rec = RecordingOf(k);
        const Comparison c = Compare(k, rec, pictures[i]);
        std::printf("%-22s %-7s %s%s\n", k.name.c_str(), canvas,
                    c.differing == 0 ? "match" : (std::to_string(c.differing) + " pixels differ").c_str(),
                    k.required ? "" : " (reported only)");
        // The maps are compared rather than the count, so the message prints both.
        if (k.required)
            EXPECT_EQ(c.got, c.expected) << k.name << " on the " << canvas << ": " << c.differing
                                         << " pixels differ";
    }
}

// Guards the other tests: Compare indexes rows by the stated height and throws on a character
// without a legend entry.
TEST(RecordedPixels, EveryCaseIsReadAndListed)
{
    std::set<std::string> listed;
    for (const Case& k : Cases()) {
        listed.insert(k.name);
        const Recording rec = RecordingOf(k);
        ASSERT_GT(rec.width, 0) << k.name;
        ASSERT_EQ(int(rec.rows.size()), rec.height) << k.name;
        for (const std::string& row : rec.rows)
            for (char ch : row)
                ASSERT_TRUE(rec.legend.count(ch)) << k.name << ": '" << ch << "' is not in the legend";
    }
    // The other direction: a script added to the folder but not to Cases() would otherwise go
    // untested unnoticed.
    for (const auto& entry : fs::directory_iterator(CaseDir()))
        if (entry.path().extension() == ".gdi")
            EXPECT_TRUE(listed.count(entry.path().stem().string())) << entry.path() << " is not compared";
}

TEST(RecordedPixels, OnABitmap)
{
    std::vector<QImage> pictures;
    for (const Case& k : Cases()) {
        const Recording rec = RecordingOf(k);
        TBitmap bmp;
        bmp.SetSize(rec.width, rec.height);
        Player(bmp.Canvas()).Run(Script(k));
        // The bitmap ends with this turn of the loop, so the picture kept is a deep copy.
        pictures.push_back(bmp.Image().copy());
    }
    Check("bitmap", pictures);
}

TEST(RecordedPixels, OnAPrintedPage)
{
    KVR_NEEDS_PROGRAM("pdftoppm");
    std::vector<vcltest::PrintedDrawing> drawings;
    for (const Case& k : Cases()) {
        const Recording rec = RecordingOf(k);
        // The script is captured by value because the drawing runs later, inside PrintAndReadBack.
        // A new Player for each page resets pen, brush and position, so nothing carries over from
        // the case before.
        drawings.push_back({[script = Script(k)](TCanvas* c) { Player(c).Run(script); }, rec.width, rec.height});
    }
    Check("PDF", vcltest::PrintAndReadBack(kvrtest::OutputDir("vcl") / "recorded_pixels.pdf", drawings));
}

} // namespace
