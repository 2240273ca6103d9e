#include "launcher/ventanas.h"

#include "common/aviso_cierre.h"
#include "launcher/main_form.h"

bool Ventana_Existe(const AnsiString& titulo)
{
    return FindWindowA(titulo, TitleMatch::IgnoreCase);
}

std::unique_ptr<WindowRegistration> Registrar_Lanzador(TForm* ventana)
{
    auto registro = WindowRegistration::Claim(Titulo_Lanzador);
    if (!registro)
        return registro;
    registro->OnMessage([ventana](const CopyData& m) { Entregar_Mensaje(ventana, m); });
    registro->OnRestore([ventana] {
        if (ventana->WindowState == wsMinimized)
            ventana->WindowState = wsNormal;
    });
    return registro;
}

void Restaurar_Lanzador()
{
    RequestRestore(Titulo_Lanzador);
}
