#include "meter/registro.h"

#include <algorithm>
#include <cstring>

#include "meter/codec.h"

void Medida_Medidor::Poner_W0(std::uint16_t w)
{
    Parametros[0] = std::uint8_t(w & 0xFF);
    Parametros[1] = std::uint8_t(w >> 8);
}

void Medida_Medidor::Poner_W1(std::uint16_t w)
{
    Parametros[2] = std::uint8_t(w & 0xFF);
    Parametros[3] = std::uint8_t(w >> 8);
}

void Copiar_Campo(char* campo, int tamanho, const AnsiString& texto)
{
    if (tamanho <= 0)
        return;
    const std::string& s = texto.str();
    std::size_t n = std::min<std::size_t>(std::strlen(s.c_str()), std::size_t(tamanho - 1));
    std::memcpy(campo, s.data(), n);
    std::memset(campo + n, 0, std::size_t(tamanho) - n);
}

bool Mes_Valido(std::uint8_t bcd)
{
    int v = Convertir_BCD(bcd);
    return v >= 1 && v <= 12;
}

bool Dia_Valido(std::uint8_t bcd)
{
    int v = Convertir_BCD(bcd);
    return v >= 1 && v <= 31;
}

bool Hora_Valida(std::uint8_t bcd) { return Convertir_BCD(bcd) <= 23; }
bool Minuto_Valido(std::uint8_t bcd) { return Convertir_BCD(bcd) <= 59; }

std::vector<Registro>& Registros_Medidor()
{
    static std::vector<Registro> registros(Capacidad_Registros_Medidor);
    return registros;
}
