// Web pages and the help that nothing can show are told to the user by name.
#include "common/abrir.h"

#include <gtest/gtest.h>

#include "platform/vcl/dialog_seam.h"
#include "platform/win/sys.h"
#include "tests/support/test_support.h"

namespace {

const AnsiString kSinNavegador =
    "\nNo hay ningún programa instalado que pueda mostrarla (por ejemplo un navegador web).";

class Abrir : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The help must exist here, because a missing file gets a different message.
        kvrtest::WriteFile(ayuda, "<html></html>");
        // The opener records what it is asked to show and answers with puede, so each test decides
        // whether the desktop can show it.
        anterior = SetDesktopOpener([this](const std::string& t) {
            abiertos.push_back(t);
            return puede;
        });
    }
    // The lambda holds the address of this fixture, so the previous opener must be back before the
    // fixture is destroyed.
    void TearDown() override { SetDesktopOpener(anterior); }

    kvrtest::TempDir dir;
    const std::string ayuda = (dir / "AYUDA Trazeo.html").string();
    DesktopOpener anterior;
    std::vector<std::string> abiertos;
    bool puede = false;
};

TEST_F(Abrir, WhatNothingCanShowIsToldByName)
{
    {
        vcltest::DialogScript script;
        script.Message("No se puede abrir la página web:\nhttps://www.kvr.example/" + kSinNavegador, Application->Title,
                       IDOK);
        // The spaces around the address are trimmed before use: the message scripted above has
        // none.
        Abrir_Web(" https://www.kvr.example/ ");
    }
    {
        vcltest::DialogScript script;
        script.Message("No se puede abrir la ayuda del programa:\n" + AnsiString(ayuda) + kSinNavegador,
                       Application->Title, IDOK);
        EXPECT_FALSE(Abrir_Ayuda(ayuda));
    }
    {
        vcltest::DialogScript script;
        const std::string falta = (dir / "AYUDA Certavo.html").string();
        script.Message("No se encuentra la ayuda del programa:\n" + AnsiString(falta), Application->Title, IDOK);
        EXPECT_FALSE(Abrir_Ayuda(falta));
    }
    // The web page and the existing help reached the opener; the missing help did not.
    EXPECT_EQ(abiertos.size(), 2u);
}

TEST_F(Abrir, WhatIsShownOrIsNoWebAddressSaysNothing)
{
    vcltest::DialogScript script;  // any message fails the test
    puede = true;
    Abrir_Web("https://www.kvr.example/");
    EXPECT_TRUE(Abrir_Ayuda(ayuda));
    puede = false;
    Abrir_Web("file:///etc/passwd");
    Abrir_Web("");
    // Both entries come from the calls made while puede was true; a file address or an empty text
    // never gets as far as the opener.
    EXPECT_EQ(abiertos.size(), 2u);
}

} // namespace
