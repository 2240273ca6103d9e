// The shipped texts that send the user to a menu ("Configuración > ...") name
// an item Trazeo's menu bar has.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>

#include "platform/vcl/cp1252.h"
#include "platform/vcl/inifile.h"
#include "platform/vcl/menus.h"
#include "tests/graphviewer/trazeo_fixture.h"

using namespace tztest;

namespace {

// Captions mark their keyboard shortcut with '&', which the texts leave out: "&Ayuda" has to
// compare equal to "Ayuda".
std::string SinAtajo(std::string s)
{
    std::string r;
    for (char c : s)
        if (c != '&')
            r += c;
    return r;
}

// Every "Menu > Item" of the text (UTF-8) whose item the bar lacks; the item is
// the longest caption the text goes on with.
std::vector<std::string> Sin_Menu(TMainMenu* barra, const std::string& texto)
{
    std::vector<std::string> faltan;
    // The search goes on three characters after a find, so a chain is checked link by link: "A > B
    // > C" gives the pairs A, B and B, C.
    for (std::size_t p = texto.find(" > "); p != std::string::npos; p = texto.find(" > ", p + 3)) {
        // The menu name is the single word before the arrow. The '>' among the stops cuts off a
        // tag in the help page: "<b>Ver > Zoom" gives "Ver".
        const std::size_t inicio = texto.find_last_of(" \n>", p - 1) + 1;
        const std::string menu = texto.substr(inicio, p - inicio);
        const std::string resto = texto.substr(p + 3);
        bool hay = false;
        for (int i = 0; i < barra->Items->Count; ++i) {
            TMenuItem* m = barra->Items->Items(i);
            if (SinAtajo(ToUtf8(m->Caption)) != menu)
                continue;
            for (int k = 0; k < m->Count; ++k) {
                const std::string item = SinAtajo(ToUtf8(m->Items(k)->Caption));
                // A caption has to end where the text's word ends, so "Color" is not found in
                // "Colores". An empty caption would match whatever follows, hence the first test.
                // The cast is needed because isalnum is undefined for the negative values that
                // UTF-8 bytes have where char is signed.
                hay = hay || (!item.empty() && resto.rfind(item, 0) == 0 &&
                              (resto.size() == item.size() || !std::isalnum(static_cast<unsigned char>(resto[item.size()]))));
            }
        }
        if (!hay)
            faltan.push_back(menu + " > " + resto.substr(0, resto.find_first_of(".,<\\")));
    }
    return faltan;
}

// Only "&gt;" is decoded, enough for the arrows to read " > " as in the language files. A file
// that cannot be opened gives an empty string.
std::string Html(const std::string& ruta)
{
    std::ifstream in(ruta);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    for (std::size_t p; (p = s.find("&gt;")) != std::string::npos;)
        s.replace(p, 4, ">");
    return s;
}

} // namespace

TEST(TextosConMenus, TheNoticeAndTheHelpNameItemsOfTheMenuBar)
{
    Trazeo app;
    const std::string comun = KVR_SOURCE_DIR "/suite/Comun/";
    for (const char* idioma : {"idiomaComun.ini", "idiomaComun.en.ini"}) {
        SCOPED_TRACE(idioma);
        const std::string aviso = ToUtf8(TIniFile(comun + idioma).ReadString("AVISOTZ-CAPTION", "Texto", ""));
        // A missing key reads as "", in which Sin_Menu finds nothing to complain of; this check
        // makes it fail instead.
        ASSERT_NE(aviso.find(" > "), std::string::npos) << aviso;
        EXPECT_EQ(Sin_Menu(app.principal->MainMenu1, aviso), std::vector<std::string>{});
    }
    const std::string ayuda = Html(comun + "AYUDA Trazeo.html");
    ASSERT_NE(ayuda.find(" > "), std::string::npos);
    EXPECT_EQ(Sin_Menu(app.principal->MainMenu1, ayuda), std::vector<std::string>{});
}
