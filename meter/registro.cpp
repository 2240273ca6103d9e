/*
 * Holds the meter's registers in memory and hands out their measurement slots from blocks of 16
 * allocated on demand. Writers use the non-const index, which grows the storage; const readers get
 * a shared blank slot beyond it. The remaining functions fill fixed text fields and check
 * packed-decimal dates and times.
 */
#include "meter/registro.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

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

Medidas_Registro::Medidas_Registro(const Medidas_Registro& o)
{
    *this = o;
}

Medidas_Registro& Medidas_Registro::operator=(const Medidas_Registro& o)
{
    if (this == &o)
        return *this;
    // Existing blocks are overwritten in place and the null entries added by the resize get their
    // own copy, so two objects never share a block. A shorter source frees the surplus blocks,
    // ending references into them.
    bloques_.resize(o.bloques_.size());
    for (std::size_t b = 0; b < bloques_.size(); ++b) {
        if (bloques_[b])
            *bloques_[b] = *o.bloques_[b];
        else
            bloques_[b] = std::make_unique<Bloque>(*o.bloques_[b]);
    }
    return *this;
}

Medida_Medidor& Medidas_Registro::operator[](int i)
{
    if (i < 0 || i >= Max_Medidas_Registro)
        throw std::out_of_range("Medidas_Registro");
    const std::size_t b = std::size_t(i / Por_Bloque);
    // Slot 37 is entry 5 of block 2, so blocks 0 to 2 must exist first.
    while (bloques_.size() <= b)
        bloques_.push_back(std::make_unique<Bloque>());
    return (*bloques_[b])[std::size_t(i % Por_Bloque)];
}

const Medida_Medidor& Medidas_Registro::operator[](int i) const
{
    static const Medida_Medidor vacia;
    if (i < 0 || i / Por_Bloque >= int(bloques_.size()))
        return vacia;
    return (*bloques_[std::size_t(i / Por_Bloque)])[std::size_t(i % Por_Bloque)];
}

void Copiar_Campo(char* campo, int tamanho, const AnsiString& texto)
{
    if (tamanho <= 0)
        return;
    const std::string& s = texto.str();
    std::size_t n = std::min<std::size_t>(std::strlen(s.c_str()), std::size_t(tamanho - 1));
    std::memcpy(campo, s.data(), n);
    // n is at most tamanho - 1, so this writes at least the terminating zero and clears leftovers
    // of a longer text.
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
    static std::vector<Registro> registros;
    return registros;
}
