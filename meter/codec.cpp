/*
 * Turns text into stored lines of shifted bytes, and stored lines back into text and numbers.
 * Reading splits at raw line feeds first and decodes afterwards. The handle and the end flag stay
 * in the caller's struct, which must be opened before reading.
 */
#include "meter/codec.h"

// The cast wraps modulo 256, so the two functions undo each other for every byte: 250 is stored as
// 4, and 4 - 10 gives 250 again.
unsigned char Codificar_Caracter(unsigned char c) { return (unsigned char)(c + Desplazamiento_Codec); }
unsigned char Decodificar_Caracter(unsigned char c) { return (unsigned char)(c - Desplazamiento_Codec); }

AnsiString Decodificar_Texto(const AnsiString& texto)
{
    std::string s = texto.str();
    for (char& c : s)
        c = char(Decodificar_Caracter((unsigned char)c));
    return AnsiString(std::move(s));
}

AnsiString Codificar_Texto(const AnsiString& texto)
{
    std::string s = texto.str();
    for (char& c : s)
        c = char(Codificar_Caracter((unsigned char)c));
    s += '\n';
    return AnsiString(std::move(s));
}

bool Abrir_Fichero_Lectura(FicheroCodificado& fichero, const std::string& ruta, bool modoTexto)
{
    // Reusing an open struct would otherwise leak its handle.
    Cerrar_Fichero(fichero);
    fichero.f = std::fopen(ruta.c_str(), "rb");
    fichero.modoTexto = modoTexto;
    fichero.fin = false;
    return fichero.f != nullptr;
}

void Cerrar_Fichero(FicheroCodificado& fichero)
{
    if (fichero.f)
        std::fclose(fichero.f);
    fichero.f = nullptr;
}

AnsiString Leer_Linea_Codificada(FicheroCodificado& fichero)
{
    std::string linea;
    if (!fichero.f) {
        fichero.fin = true;
        return AnsiString();
    }
    for (;;) {
        // Kept as int so that byte 0xFF stays distinct from EOF.
        int c = std::fgetc(fichero.f);
        if (c == EOF) {
            fichero.fin = true;
            break;
        }
        if (c == '\n')
            break;
        if (c == '\r' && fichero.modoTexto) {
            int next = std::fgetc(fichero.f);
            if (next == '\n')
                break;
            // Pushed back for the next pass, since it may itself be a carriage return that
            // precedes a line feed.
            if (next != EOF)
                std::ungetc(next, fichero.f);
        }
        linea += char(c);
    }
    return Decodificar_Texto(AnsiString(std::move(linea)));
}

bool Leer_Linea_Codificada(FicheroCodificado& fichero, AnsiString& linea)
{
    linea = Leer_Linea_Codificada(fichero);
    // A last line without a line feed still counts; the call after it returns false.
    return !(fichero.fin && linea.IsEmpty());
}

std::int64_t Numero_Linea(const AnsiString& linea)
{
    return Numero_Linea(std::string_view(linea.str()));
}

std::int64_t Numero_Linea(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r')))
        ++i;
    bool negativo = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negativo = s[i] == '-';
        ++i;
    }
    // Unsigned, because signed overflow would be undefined.
    std::uint64_t v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        v = v * 10 + std::uint64_t(s[i] - '0');
    if (negativo)
        v = 0 - v;
    return std::int64_t(v);
}

// 0x59 gives 9 + 10 * 5 = 59; 0x1F gives 15 + 10 = 25.
int Convertir_BCD(std::uint8_t valor) { return (valor & 0x0F) + 10 * (valor >> 4); }
