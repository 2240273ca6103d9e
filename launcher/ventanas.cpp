#include "launcher/ventanas.h"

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
    registro->OnMessage([ventana](const CopyData& m) {
        // The data lives only for the call, as it did.
        std::string bytes = m.Bytes;
        COPYDATASTRUCT datos;
        datos.dwData = m.Code;
        datos.cbData = unsigned(bytes.size());
        datos.lpData = bytes.data();
        TMessage mensaje;
        mensaje.Msg = WM_COPYDATA;
        mensaje.LParam = reinterpret_cast<std::intptr_t>(&datos);
        ventana->Dispatch(mensaje);
    });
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
