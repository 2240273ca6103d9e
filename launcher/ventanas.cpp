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

void Conectar_Lanzador(WindowRegistration& registro, TForm* ventana)
{
    registro.OnMessage([ventana](const CopyData& m) { Entregar_Mensaje(ventana, m); });
    registro.OnRestore([ventana] {
        if (ventana->WindowState == wsMinimized)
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
