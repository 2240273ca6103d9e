#include "launcher/ventanas.h"

#include "common/aviso_cierre.h"
#include "launcher/main_form.h"

bool Ventana_Existe(const AnsiString& titulo)
{
    return FindWindowA(titulo, TitleMatch::IgnoreCase);
}

std::unique_ptr<WindowRegistration> Reservar_Titulo_Lanzador()
{
    return WindowRegistration::Claim(Titulo_Lanzador);
}

namespace {

// Owned by the window, so it goes with it and tells the handlers the window is gone:
// the claim may live on after its window (a message or a restore request that
// arrives then is acknowledged and does nothing).
class Testigo : public TComponent {
public:
    Testigo(TComponent* ventana, std::shared_ptr<bool> viva) : TComponent(ventana), viva_(std::move(viva)) {}
    ~Testigo() override { *viva_ = false; }

private:
    std::shared_ptr<bool> viva_;
};

} // namespace

void Conectar_Lanzador(WindowRegistration& registro, TForm* ventana)
{
    auto viva = std::make_shared<bool>(true);
    new Testigo(ventana, viva);
    registro.OnMessage([ventana, viva](const CopyData& m) {
        if (*viva)
            Entregar_Mensaje(ventana, m);
    });
    registro.OnRestore([ventana, viva] {
        if (*viva && ventana->WindowState == wsMinimized)
            ventana->WindowState = wsNormal;
    });
}

std::unique_ptr<WindowRegistration> Registrar_Lanzador(TForm* ventana)
{
    auto registro = Reservar_Titulo_Lanzador();
    if (registro)
        Conectar_Lanzador(*registro, ventana);
    return registro;
}

void Restaurar_Lanzador()
{
    RequestRestore(Titulo_Lanzador);
}
