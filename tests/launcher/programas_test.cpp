// The launcher with real processes: stand-ins for Certavo and Trazeo that run
// under their titles and send their closing notices, and second launcher starts.
#include <gtest/gtest.h>

#include <QProcess>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <tuple>

#include "common/aviso_cierre.h"
#include "common/rutas.h"
#include "common/textos.h"
#include "launcher/main_form.h"
#include "launcher/ventanas.h"
#include "platform/vcl/cp1252.h"
#include "platform/vcl/dialog_seam.h"
#include "platform/win/window_registry.h"
#include "tests/common/suite_fixture.h"

namespace {

using kvrtest::SuiteTemporal;
using kvrtest::TempDir;
using kvrtest::U8;
namespace fs = std::filesystem;

// Pumps the launcher's messages until cond holds or ms have passed.
bool Esperar(const std::function<bool()>& cond, int ms = 10000)
{
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > fin)
            return false;
        Application->ProcessMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

class Programas : public ::testing::Test {
protected:
    Programas()
    {
        // Titles of this test only: other tests' programs never meet these.
        setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
        s.Copiar_Del_Proyecto("root/Imagenes");
        Instalar(KVR_SIMULADO, "KVR_TZ/Trazeo");
        Instalar(KVR_SIMULADO, "KVR_CRTV/Certavo");
    }
    ~Programas() override
    {
        // Stand-ins still running are told to end.
        for (const char* p : {"KVR_TZ", "KVR_CRTV"})
            if (fs::exists(s.Raiz() / p / "arrancado"))
                kvrtest::WriteFile(s.Raiz() / p / "cerrar", "");
        Esperar([] { return !FindWindowA("Trazeo") && !FindWindowA("Certavo"); }, 5000);
        unsetenv("XDG_RUNTIME_DIR");
    }
    void Instalar(const std::string& programa, const std::string& destino)
    {
        const fs::path d = s.Raiz() / destino;
        fs::create_directories(d.parent_path());
        fs::copy_file(programa, d, fs::copy_options::overwrite_existing);
        fs::permissions(d, fs::perms::owner_all);
    }
    // A launcher in this process, holding the launcher's title; a new one replaces it.
    TMainForm* Lanzador()
    {
        registro.reset();
        ventana = std::make_unique<TMainForm>(nullptr, s.Carpeta());
        registro = Registrar_Lanzador(ventana.get());
        EXPECT_TRUE(registro);
        return ventana.get();
    }
    void Idioma_Ingles()
    {
        kvrtest::WriteFile(s.Comun() / "idiomaComun.ini",
                           kvrtest::ReadFile(fs::path(KVR_SOURCE_DIR) / "suite/Comun/idiomaComun.en.ini"));
    }
    bool Arrancado(const char* carpeta) const { return fs::exists(s.Raiz() / carpeta / "arrancado"); }
    void Cerrar(const char* carpeta) const { kvrtest::WriteFile(s.Raiz() / carpeta / "cerrar", ""); }
    AnsiString Refusal() const
    {
        return Expandir_Saltos(Leer_Texto(Fichero_IdiomaComun, "DALVERO_MENSAJES", "Mensaje0"));
    }

    TempDir runtime;
    SuiteTemporal s;
    std::unique_ptr<TMainForm> ventana;
    std::unique_ptr<WindowRegistration> registro;   // freed before the window it calls
};

TEST_F(Programas, LaunchWatchRefusalAndClosingNotice)
{
    auto v = Lanzador();
    // Started from another working folder: the launch still finds the program.
    const fs::path antes = fs::current_path();
    fs::current_path("/");
    v->BotonTZ->Click();
    fs::current_path(antes);
    EXPECT_FALSE(v->BotonTZ->Enabled()) << "disabled at once";
    EXPECT_FALSE(v->Salir->Enabled());
    ASSERT_TRUE(Esperar([&] { return Arrancado("KVR_TZ"); }));
    EXPECT_EQ(fs::path(kvrtest::ReadFile(s.Raiz() / "KVR_TZ/arrancado")), fs::canonical(s.Raiz() / "KVR_TZ"))
        << "each program runs in its own folder";
    ASSERT_TRUE(Esperar([] { return FindWindowA("Trazeo"); }));

    v->Comprobar_Programas();
    EXPECT_FALSE(v->BotonTZ->Enabled());
    EXPECT_TRUE(v->BotonVK->Enabled());
    EXPECT_FALSE(v->Salir->Enabled());
    {
        vcltest::DialogScript script;
        script.Message(Refusal(), FromUtf8(U8(u8"Información")), IDOK);
        EXPECT_FALSE(v->CloseQuery());
    }
    EXPECT_NE(Refusal().Pos("\n"), 0) << "the line break is expanded";

    // Nothing touches the launcher now: the notice alone brings the button back.
    Cerrar("KVR_TZ");
    EXPECT_TRUE(Esperar([&] { return v->BotonTZ->Enabled() && v->Salir->Enabled(); }));
    EXPECT_TRUE(v->CloseQuery());
}

TEST_F(Programas, CertavoCountsOnlyInSpanish)
{
    {
        auto v = Lanzador();
        v->BotonICT->Click();
        EXPECT_FALSE(v->BotonICT->Enabled());
        ASSERT_TRUE(Esperar([] { return FindWindowA("Certavo"); }));
        v->Comprobar_Programas();
        EXPECT_FALSE(v->Salir->Enabled());
        vcltest::DialogScript script;
        script.MessageContaining("\n", IDOK);
        EXPECT_FALSE(v->CloseQuery());
    }
    Idioma_Ingles();
    auto v = Lanzador();
    EXPECT_FALSE(v->BotonICT->Visible());
    v->Comprobar_Programas();
    EXPECT_TRUE(v->Salir->Enabled());
    EXPECT_TRUE(v->CloseQuery()) << "a running Certavo does not keep an English launcher open";
}

TEST_F(Programas, ClaimThatOutlivesItsWindowIgnoresLateMessages)
{
    auto forma = std::make_unique<TMainForm>(nullptr, s.Carpeta());
    auto claim = Registrar_Lanzador(forma.get());
    ASSERT_TRUE(claim);
    forma.reset();
    const std::int32_t uno = 1;
    EXPECT_TRUE(SendCopyData("KVR Dalvero", 120, std::string(reinterpret_cast<const char*>(&uno), 4)))
        << "acknowledged, and the freed window is not touched";
    EXPECT_TRUE(RequestRestore("KVR Dalvero"));
}

TEST_F(Programas, AbsentProgramShowsTheMessage)
{
    auto v = Lanzador();
    vcltest::DialogScript script;
    script.Message(FromUtf8(U8(u8"No se encuentra la aplicación")), Application->Title, IDOK);
    v->BotonVK->Click();
    EXPECT_TRUE(v->BotonVK->Enabled());
    EXPECT_TRUE(v->Salir->Enabled());
}

// Runs the real launcher from the temporary suite; its exit code, or -1 when it
// did not end within ms.
int Principal(const SuiteTemporal& s, int ms)
{
    QProcess p;
    p.setProgram(QString::fromStdString((s.Raiz() / "Principal").string()));
    p.start();
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!p.waitForFinished(10)) {
        Application->ProcessMessages();
        if (std::chrono::steady_clock::now() > fin) {
            p.kill();
            p.waitForFinished();
            return -1;
        }
    }
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

TEST_F(Programas, SecondLauncherRestoresAMinimisedFirstAndEnds)
{
    Instalar(KVR_PRINCIPAL, "Principal");
    auto v = Lanzador();
    v->Show();
    v->WindowState = wsMinimized;
    EXPECT_EQ(Principal(s, 10000), 0);
    EXPECT_TRUE(Esperar([&] { return v->WindowState() == wsNormal; }));

    // A first launcher that is not minimised stays as it is.
    EXPECT_EQ(Principal(s, 10000), 0);
    EXPECT_EQ(v->WindowState(), wsNormal);
}

TEST_F(Programas, FreshSuiteStartsWithoutSettingsOrIcon)
{
    // No Configuracion.ini, no logo, no icon: the launcher still comes up.
    Instalar(KVR_PRINCIPAL, "Principal");
    QProcess p;
    p.setProgram(QString::fromStdString((s.Raiz() / "Principal").string()));
    p.start();
    const bool arriba = Esperar([] { return FindWindowA("KVR Dalvero"); }, 15000);
    EXPECT_TRUE(arriba);
    EXPECT_EQ(p.state(), QProcess::Running);
    p.terminate();
    if (!p.waitForFinished(3000)) {
        p.kill();
        p.waitForFinished();
    }
    EXPECT_FALSE(fs::exists(s.Comun() / "Configuracion.ini")) << "nothing is written by starting";
}

} // namespace

namespace {

TEST(AvisoCierre, NothingIsSentWithoutALauncherAndTheWaitIsBounded)
{
    TempDir runtime;
    setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
    EXPECT_FALSE(Enviar_Aviso_Cierre(Aviso_Cierre_Trazeo));

    // A launcher that holds the title but never answers: the sender gives up in time.
    auto mudo = WindowRegistration::Claim("KVR Dalvero");
    ASSERT_TRUE(mudo);
    const auto inicio = std::chrono::steady_clock::now();
    std::thread emisor([] { EXPECT_FALSE(Enviar_Aviso_Cierre(Aviso_Cierre_Certavo)); });
    emisor.join();
    EXPECT_LT(std::chrono::steady_clock::now() - inicio, std::chrono::milliseconds(3000));
    unsetenv("XDG_RUNTIME_DIR");
}

} // namespace

#if defined(KVR_TRAZEO) && defined(KVR_CERTAVO)
namespace {

// The real Trazeo and Certavo, on a fresh suite without settings, run under the
// titles the launcher watches.
TEST_F(Programas, RealProgramsHoldTheirButtons)
{
    auto v = Lanzador();
    const struct { const char* programa; const char* carpeta; const char* nombre; const char* titulo; TBitBtn* boton; }
        casos[] = {
            {KVR_TRAZEO, "KVR_TZ", "Trazeo", "Trazeo", v->BotonTZ},
            {KVR_CERTAVO, "KVR_CRTV", "Certavo", "Certavo", v->BotonICT},
        };
    for (const auto& c : casos) {
        s.Copiar_Del_Proyecto(c.carpeta);
        Instalar(c.programa, std::string(c.carpeta) + "/" + c.nombre);
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString((s.Raiz() / c.carpeta).string()));
        p.start(QString::fromStdString((s.Raiz() / c.carpeta / c.nombre).string()));
        ASSERT_TRUE(Esperar([&] { return FindWindowA(c.titulo); }, 20000)) << c.nombre << " did not come up";
        v->Comprobar_Programas();
        EXPECT_FALSE(c.boton->Enabled()) << c.nombre;
        EXPECT_FALSE(v->Salir->Enabled()) << c.nombre;
        p.terminate();
        if (!p.waitForFinished(5000)) {
            p.kill();
            p.waitForFinished();
        }
        EXPECT_TRUE(Esperar([&] { return !FindWindowA(c.titulo); }));
        v->Comprobar_Programas();
        EXPECT_TRUE(c.boton->Enabled()) << c.nombre;
    }
}

// With no runtime folder to be had (the shared one and the private fallback both
// taken by files), Certavo and Trazeo say so, naming the folders and the reason,
// instead of ending silently as if another instance ran. Headless, the message
// box that nobody can answer ends the program with its text on stderr.
TEST_F(Programas, RealProgramsSayWhenNoRuntimeFolderCanBeUsed)
{
    TempDir bloqueado, casa;
    kvrtest::WriteFile(bloqueado / "kvr", "");
    kvrtest::WriteFile(casa / ".cache", "");
    for (const auto& [programa, carpeta, nombre] :
         {std::tuple{KVR_TRAZEO, "KVR_TZ", "Trazeo"}, std::tuple{KVR_CERTAVO, "KVR_CRTV", "Certavo"}}) {
        s.Copiar_Del_Proyecto(carpeta);
        Instalar(programa, std::string(carpeta) + "/" + nombre);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(bloqueado.path().string()));
        env.insert("HOME", QString::fromStdString(casa.path().string()));
        env.remove("XDG_CACHE_HOME");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString((s.Raiz() / carpeta).string()));
        p.start(QString::fromStdString((s.Raiz() / carpeta / nombre).string()));
        ASSERT_TRUE(p.waitForFinished(30000)) << nombre;
        const std::string err = p.readAllStandardError().toStdString();
        EXPECT_FALSE(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << nombre;
        EXPECT_NE(err.find("No se puede usar la carpeta"), std::string::npos) << nombre << ": " << err;
        EXPECT_NE(err.find((bloqueado / "kvr").string() + ": no es una carpeta"), std::string::npos) << err;
        EXPECT_NE(err.find((casa / ".cache").string()), std::string::npos) << err;
    }
}

} // namespace
#endif
