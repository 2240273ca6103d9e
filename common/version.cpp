/*
 * Reads a program file's version and shortens it to the form shown to the user; Texto_Version
 * keeps the result for sharing.
 */
#include "common/version.h"

#include "platform/win/sys.h"

AnsiString Texto_Version;

AnsiString Formatear_Version(const AnsiString& version)
{
    const std::string& v = version.str();
    std::string partes[4];
    std::size_t inicio = 0;
    for (int i = 0; i < 3; ++i) {
        std::size_t punto = v.find('.', inicio);
        if (punto == std::string::npos)
            return version;
        partes[i] = v.substr(inicio, punto - inicio);
        inicio = punto + 1;
    }
    partes[3] = v.substr(inicio);
    std::string texto = partes[0] + "." + partes[1] + partes[2];
    if (partes[3] != "0") {
        std::string cuarta = partes[3];
        // The size test also keeps the unsigned subtraction below from wrapping on a longer part.
        if (cuarta.size() < 5)
            cuarta.insert(0, 5 - cuarta.size(), '0');
        texto += "." + cuarta;
    }
    return texto;
}

AnsiString Leer_Version_Archivo(const std::string& fichero, const AnsiString& clave)
{
    // The programs carry one version string, the file version.
    if (clave != "FileVersion")
        return AnsiString();
    AnsiString version = FileVersionText(fichero);
    return version.IsEmpty() ? version : Formatear_Version(version);
}
