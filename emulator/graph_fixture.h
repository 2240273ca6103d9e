#pragma once
// A readable description of the meter's graph memory, rendered as the bank-28
// image the meter serves (and the bus reply that names the meter's family).
//
// Fixture text, one item a line ('#' starts a comment, tokens separated by blanks):
//
//   marca 0xBACA        the first word of the bank (default: the occupancy bits)
//   registros 120       records counted by the occupancy bits (default: the records given)
//   familia PANDEX      the family the bus query reports (default KVR)
//   grafica L1 G1 tipo=2 medida=1 filtro=1 span=48 unidad=0 sintonia=9425 plan=0 canal=0
//          ref=80 fecha=26-02-01 hora=10:30 v=9425,0,600,0 traza=100 hold=50
//                       a record: LOG and graph name (at most 8 and 12 bytes), then the
//                       fields; fecha (yy-mm-dd) and hora (hh:nn) are packed-decimal digits
//                       as hex, so fecha=26-13-01 is month 13; traza is the value of every
//                       sample; hold=v adds its hold-trace record right after it.
//   muestras 192*40 180 170 ...
//   muestras_hold 150*512
//                       the 512 samples of the trace (or of the hold trace, which then
//                       follows as its own record) of the graph above, over as many
//                       lines as wanted; v*n is n samples of value v.
#include <cstdint>
#include <string>
#include <vector>

#include "emulator/datalog_fixture.h"  // Error_Fixture

struct Grafica_Fixture {
    std::string Log, Nombre;
    std::uint8_t Tipo = 1, Medida = 1, Filtro = 1, Unidad = 0, Plan = 0, Canal = 0;
    std::uint16_t Span = 48, Sintonia = 9425;
    std::int16_t Referencia = 80;
    std::uint8_t Fecha[5] = {0x26, 0x01, 0x01, 0x10, 0x30};  // year, month, day, hour, minute
    std::uint16_t Valores[4] = {9425, 0, 600, 0};
    std::uint8_t Traza = 100;
    int Hold = -1;  // -1: no hold-trace record
    std::vector<std::uint8_t> Muestras, MuestrasHold;  // empty: every sample Traza, Hold
};

struct Graficas_Fixture {
    int Marca = -1;      // -1: the occupancy bits
    int Registros = -1;  // -1: the records written
    bool Pandex = false;
    std::vector<Grafica_Fixture> Graficas;
};

// Parses the fixture text; raises Error_Fixture naming the line.
Graficas_Fixture Leer_Fixture_Graficas(const std::string& texto);
Graficas_Fixture Cargar_Fixture_Graficas(const std::string& ruta);

// Bank 28 as 65536 bytes: the occupancy words, the records from byte 30, free
// memory 0xFF.
std::vector<std::uint8_t> Imagen_Banco28(const Graficas_Fixture& f);
// Bank 0x50 as the emulator serves the family query (01 50 3E BF 42): the reply's
// second data byte carries bit 3 for the KVR family.
std::vector<std::uint8_t> Imagen_Bus_Familia(const Graficas_Fixture& f);
