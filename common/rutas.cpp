/*
 * Works out where the suite's shared files lie, starting from the running program's folder.
 * Rutas_Comun returns the paths without storing them; Construir_Rutas copies them into the four
 * globals, which are empty until it runs. Fichero_Ayuda depends on its arguments alone and needs
 * no earlier call.
 */
#include "common/rutas.h"

#include <filesystem>

std::string Fichero_IdiomaComun;
std::string Fichero_Configuracion;
std::string Fichero_Logo;
std::string Fichero_URL;

namespace {

std::string EnComun(Programa programa, const std::string& carpeta, const char* nombre)
{
    // An empty folder stands for the current directory.
    std::filesystem::path p = carpeta.empty() ? std::filesystem::path(".") : std::filesystem::path(carpeta);
    if (programa != Programa::Principal)
        p /= "..";
    p /= "Comun";
    p /= nombre;
    // Normalising works on the text alone, without looking at the disk: Certavo in /suite/Certavo/
    // goes through /suite/Certavo/../Comun and ends in /suite/Comun.
    return p.lexically_normal().string();
}

} // namespace

RutasComun Rutas_Comun(Programa programa, const std::string& carpetaPrograma)
{
    // The values fill RutasComun by position, so their order must follow its fields.
    return {EnComun(programa, carpetaPrograma, "idiomaComun.ini"),
            EnComun(programa, carpetaPrograma, "Configuracion.ini"),
            EnComun(programa, carpetaPrograma, "ArchivoLOGO.BMP"),
            EnComun(programa, carpetaPrograma, "FicheroURL.ini")};
}

void Construir_Rutas(Programa programa, const std::string& carpetaPrograma)
{
    RutasComun r = Rutas_Comun(programa, carpetaPrograma);
    Fichero_IdiomaComun = r.IdiomaComun;
    Fichero_Configuracion = r.Configuracion;
    Fichero_Logo = r.Logo;
    Fichero_URL = r.URL;
}

std::string Fichero_Ayuda(Programa programa, const std::string& carpetaPrograma)
{
    // The help is a page the desktop can open, under the help file's old name.
    switch (programa) {
    case Programa::Principal: return EnComun(programa, carpetaPrograma, "Ayuda KVR Dalvero.html");
    case Programa::Certavo: return EnComun(programa, carpetaPrograma, "AYUDA Certavo.html");
    case Programa::Trazeo: return EnComun(programa, carpetaPrograma, "AYUDA Trazeo.html");
    }
    return {};
}
