#include "meter/memoria_datalog.h"

#include <algorithm>
#include <cstring>

#include "meter/codec.h"
#include "meter/informacion_canal.h"
#include "meter/juego_tablas.h"

std::uint8_t Imagen_Memoria_DataLogs[Tamanho_Imagen_DataLogs];
int Numero_DataLogs = 0;

namespace {


std::uint16_t Palabra(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

} // namespace

int Unidad_Canal_DataLog(const std::uint8_t* e)
{
    int unidad = 0;
    switch (e[1]) {
    case 1:
    case 8:
    case 15:
        unidad = Palabra(e + 4);
        break;
    case 5:
        if (e[0] & 0x04)
            return (e[0] >> 3) & 3;
        unidad = Palabra(e + 6);
        break;
    default:
        return 0;
    }
    return unidad <= 3 ? unidad : 0;
}

void Copiar_Imagen_Memoria(int direccion, std::uint16_t* palabras, int, int bytes)
{
    int inicio = direccion & ~1;
    int n = (bytes + 1) / 2;
    for (int i = 0; i < n; ++i) {
        int a = inicio + 2 * i;
        palabras[i] = a >= 0 && a + 1 < Tamanho_Imagen_DataLogs ? Palabra(Imagen_Memoria_DataLogs + a) : 0;
    }
}

int Contar_Bits_Cero(const std::uint16_t* mapa, int palabras)
{
    int n = 0;
    for (int i = 0; i < palabras; ++i)
        for (int b = 0; b < 16; ++b)
            if (!(mapa[i] & (1u << b)))
                ++n;
    return n;
}

void Colorear_Registros(std::vector<Registro>& registros, int numero)
{
    std::int32_t color = Color_Blanco;
    for (int i = 0; i < numero && i < int(registros.size()); ++i) {
        Registro& r = registros[std::size_t(i)];
        if (r.TipoRegistro != Registro_Macro) {
            for (int s = 0; s < r.NumMedidas; ++s)
                r.Medidas[s].Color = Color_Blanco;
            continue;
        }
        for (int m = 0; m < r.NumMedidas;) {
            const Medida_Medidor& a = r.Medidas[m];
            int grupo;
            if (a.TipoMedida == 1 || a.TipoMedida == 8 || a.TipoMedida == 2 || a.TipoMedida == 3)
                grupo = 3;
            else
                grupo = Texto_Campo(r.Medidas[m + 1].Canal) == Texto_Campo(a.Canal) ? 3 : 2;
            for (int s = m; s < m + grupo && s < r.NumMedidas; ++s)
                r.Medidas[s].Color = color;
            color = color == Color_Blanco ? Color_Macro : Color_Blanco;
            m += grupo;
        }
    }
}
