#pragma once
// A readable description of the meter's data logs, and its two renderings: the
// bank-25 memory image the meter serves, and the .gre file the data-logging tool
// writes. Tests and the emulator build both from the same fixture.
//
// Fixture text, one item a line ('#' starts a comment, tokens are separated by
// blanks, "double quotes" keep blanks in a token):
//
//   lista 21/12/2026 10:15           date and time texts of a .gre file
//   marca 0xBACA                     marker word of the image (default 0xFFFF)
//   logs 5                           LOGs counted by the map (default: the LOGs given)
//   log ABC PLANTA01 fecha=26-03-14 hora=10:30
//                                    a LOG: first and second name field ("-" for an
//                                    empty second field: a macro-measurement LOG);
//                                    date and time as packed-decimal digits (hex)
//   log ... tomas=1001               the header's outlet count instead of the outlets given
//   canal sintonia=0 tipo=1 frec=9425
//   canal sintonia=2 tipo=10 indice=21 plan=0 p=1,2,0,0 nombre=21 nombre_plan=CCIR
//                                    a channel entry: tuning byte, type (the system's
//                                    numbering: 30 and 31 are stored as the meter's 20
//                                    and 21), frequency or index and plan number,
//                                    parameter bytes p= or words w0= w1=, unit=
//                                    (for levels and power), colour= and valor_gre= for
//                                    the .gre file, channel and plan names for a .gre
//                                    of version 1.001 or 1.002 (otherwise looked up)
//   toma 0001 600 254 500            an outlet: name, then one value per channel
//                                    (every canal of a log comes before its outlets)
//   textos uno "" tres               the three free texts of the outlet above (.gre)
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct Canal_Fixture {
    std::uint8_t Sintonia = 0;
    int Tipo = 1;                 // 1..18, 30, 31; the vBER types 20 and 21 only in a .gre
    int Frecuencia = 0;           // kinds 0 and 1: the signed tuning value
    std::uint8_t Indice = 0;      // kinds 2 and 3: channel index and plan number
    std::uint8_t Plan = 0;
    std::uint8_t Parametros[4] = {};
    std::int32_t Color = 0xFFFFFF;       // .gre version 1.002
    std::uint16_t ValorSintoniaGre = 0;  // .gre tuning value of kinds 2 and 3
    std::optional<std::string> NombreCanal, NombrePlan; // .gre names, else the lookup's
};

struct Toma_Fixture {
    std::string Nombre;
    std::vector<std::uint16_t> Valores;
    std::string Textos[3];
};

struct Log_Fixture {
    std::string Nombre1;          // first name field, up to 8 characters
    std::string Nombre2;          // second name field, 8 bytes; empty: macro-measurement
    std::uint8_t Fecha[5] = {0x26, 0x01, 0x01, 0x00, 0x00}; // year, month, day, hour, minute
    std::optional<int> TomasCabecera;
    std::vector<Canal_Fixture> Canales;
    std::vector<Toma_Fixture> Tomas;
};

struct DataLog_Fixture {
    std::string FechaLista = "01/01/2026";
    std::string HoraLista = "00:00";
    std::uint16_t Marca = 0xFFFF;
    std::optional<int> NumeroLogs;
    std::vector<Log_Fixture> Logs;
};

class Error_Fixture : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses the fixture text; raises Error_Fixture naming the line.
DataLog_Fixture Leer_Fixture_DataLog(const std::string& texto);
DataLog_Fixture Cargar_Fixture_DataLog(const std::string& ruta);

// The 8-byte channel entry as the meter stores it.
void Entrada_Canal(const Canal_Fixture& c, std::uint8_t* entrada);

// Bank 25 as 65536 bytes: the map with one 0 bit per counted LOG, the LOGs from
// byte 1500, free memory 0xFF. A LOG that does not fit is cut at the end of the bank.
std::vector<std::uint8_t> Imagen_Banco25(const DataLog_Fixture& f);

struct Opciones_Gre {
    std::string Version = "1.002";   // "1.000", "1.001", "1.002" or any other text
    bool MarcaAntigua = false;        // "Halvik_LOG" instead of "Halvik_LOG_1"
    bool CRLF = false;                // a carriage return before every line feed
};

// The .gre file bytes of the fixture: one register per outlet, the measurements
// of its LOG's channels in order (no vBER slots: those come from the download).
// Raises Error_Fixture when an outlet does not hold one value per channel.
std::string Fichero_Gre(const DataLog_Fixture& f, const Opciones_Gre& o = {});
