// The window's document in its graph file.
#include "graphdata/fichero_graficas.h"
#include "graphviewer/childwin.h"
#include "graphviewer/globales.h"

int TMDIChild::GuardarEnFichero(const std::string& ruta)
{
    // Returns 0 without a document, which Guardar_En reports as a failed save.
    if (!Documento)
        return 0;
    return Guardar_Fichero_Graficas(*Documento, ruta);
}

int TMDIChild::LeerDatos(const std::string& ruta)
{
    Lectura_Graficas l = Leer_Fichero_Graficas(ruta);
    if (l.Resultado != 1) {
        Mostrar_Mensaje(l.Mensaje >= 0 ? l.Mensaje : Msg_No_Es_Fichero_Graficas, Titulo_Aviso, MB_OK | MB_ICONWARNING);
        return 0;
    }
    // The old document is released only once the new one has been read, so a failed reading leaves
    // the window's document and count as they were.
    Liberar_Documento(Documento);
    Documento = l.Documento;
    NumeroLOGs = l.NumeroLOGs;
    return 1;
}
