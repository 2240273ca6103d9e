#pragma once
// The late-tail tables that both programs' download tests run: a reply cut after
// K bytes whose rest comes M ms later, at one read of a clean download, on one
// reply or several in a row, on lines that hand bytes over one at a time or
// from a meter that pauses inside its replies. Each case must end with the
// clean download's result or with the connection message.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "emulator/meter_emulator.h"

namespace colatardia {

struct Caso {
    const char* donde;
    int address, count; // the read whose reply is cut, in the bank under test
    int k, m;
    int replies = 1;    // the same on this many replies in a row; -1: on every read of that block
    int chunk = 0;      // bytes the line hands over together (1: one at a time)
    int gapMs = 0;      // the meter pauses this long after every 60 bytes, around the cut
    bool poll00 = false; // and answers every poll with 00 5D
};

// What a download gave: its registers or graphs as texts, and every message shown.
struct Resultado {
    std::vector<std::string> datos;
    std::vector<std::string> mensajes;
};

// The table: a tail in the map read (`mapa`: its address, count and K), in the
// first block of the LOG area and in a block of the last LOG, with M below and
// above the 2000 ms time-out; at the line's pace, two of them.
inline std::vector<Caso> Tabla(bool paced, Caso mapa, int primero, int ultimo)
{
    if (paced)
        return {{"first block", primero, 250, 100, 2500}, {"last LOG", ultimo, 250, 112, 2800}};
    return {{"map", mapa.address, mapa.count, mapa.k, 1500},   {"map", mapa.address, mapa.count, mapa.k, 2500},
            {"first block", primero, 250, 100, 1500},          {"first block", primero, 250, 100, 2600},
            {"first block", primero, 250, 2, 4500},            {"last LOG", ultimo, 250, 100, 1900},
            {"last LOG", ultimo, 250, 100, 2500},              {"last LOG", ultimo, 250, 140, 3000}};
}

// Faults 1-3 of the link: the same stall on replies in a row, a cut after the
// first leading byte on a line that hands bytes over one at a time, a slow
// meter with a cut reply; at the map read, a middle block and the last LOG.
inline std::vector<Caso> Tabla_Paradas(Caso mapa, int medio, int ultimo)
{
    return {{"map, twice", mapa.address, mapa.count, mapa.k, 2500, 2},
            {"map, three times", mapa.address, mapa.count, mapa.k, 2500, 3},
            {"middle block, twice", medio, 250, 100, 2500, 2},
            {"last LOG, twice", ultimo, 250, 100, 3000, 2},
            {"middle block, twice past the wait for the rest", medio, 250, 100, 3600, 2}};
}
// Every reply to one block stalls: the download cannot end right, only with the message.
inline std::vector<Caso> Tabla_Bloque_Parado(int medio)
{
    return {{"middle block, every reply", medio, 250, 100, 2500, -1}};
}
inline std::vector<Caso> Tabla_Cortes(Caso mapa, int medio, int ultimo)
{
    return {{"map, one byte at a time", mapa.address, mapa.count, 1, 2300, 1, 1},
            {"middle block, one byte at a time", medio, 250, 1, 2100, 1, 1},
            {"last LOG, one byte at a time", ultimo, 250, 1, 2500, 1, 1},
            {"middle block, slow meter", medio, 250, 120, 2200, 1, 0, 100},
            {"last LOG, slow meter, tail within the time-out", ultimo, 250, 100, 1500, 1, 0, 60},
            {"a meter answering every poll with 00 5D", medio, 250, -1, 0, 1, 0, 0, true}};
}

// The position, counted from 1, of the first read of `count` bytes at `address`
// of `bank` among the memory reads of a request log; -1 when none.
inline int Lectura(const std::vector<kvremu::Request>& log, int bank, int address, int count)
{
    int n = 0;
    for (const kvremu::Request& q : log)
        if (q.kind == kvremu::Request::MemoryRead) {
            ++n;
            if (q.bank == bank && q.address == address && q.count == count)
                return n;
        }
    return -1;
}

// "" when both lists are equal; else how many entries differ and the first one.
inline std::string Diferencias(const std::vector<std::string>& tiene, const std::vector<std::string>& debe)
{
    if (tiene == debe)
        return "";
    const std::size_t largo = std::max(tiene.size(), debe.size());
    std::size_t n = 0, primera = largo;
    for (std::size_t i = 0; i < largo; ++i)
        if (i >= tiene.size() || i >= debe.size() || tiene[i] != debe[i]) {
            ++n;
            primera = std::min(primera, i);
        }
    auto en = [](const std::vector<std::string>& v, std::size_t i) { return i < v.size() ? v[i] : "(none)"; };
    return std::to_string(n) + " of " + std::to_string(debe.size()) + " differ; the first, " +
           std::to_string(primera) + ": " + en(tiene, primera) + " instead of " + en(debe, primera);
}

// Runs every case against `limpia`, the clean download made with request log `log`.
inline void Recorrer(kvremu::MeterEmulator& emu, int bank, const std::vector<kvremu::Request>& log,
                     const Resultado& limpia, const std::vector<Caso>& casos, const std::string& mensajeConexion,
                     const std::function<Resultado()>& descargar, const std::function<void()>& despues = {})
{
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.donde) + " K " + std::to_string(c.k) + " M " + std::to_string(c.m));
        kvremu::FaultModes f;
        const int lectura = Lectura(log, bank, c.address, c.count);
        ASSERT_GT(lectura, 0);
        if (c.replies < 0) {
            f.tailBank = bank;
            f.tailAddress = c.address;
        } else {
            f.tailRead = lectura;
        }
        f.tailAfter = c.k;
        f.tailDelayMs = c.m;
        f.tailReplies = c.replies;
        f.chunkBytes = c.chunk;
        if (c.gapMs) {
            f.gapMs = c.gapMs;
            f.gapEvery = 60;
            f.gapRead = std::max(1, lectura - 2);
            f.gapReplies = 8;
        }
        if (c.poll00)
            f.pollPrefix = 0;
        emu.SetFaults(f);
        const Resultado r = descargar();
        if (r.mensajes.empty())
            EXPECT_EQ(Diferencias(r.datos, limpia.datos), "");
        else
            EXPECT_EQ(r.mensajes, std::vector<std::string>{mensajeConexion});
        if (c.replies > 0)
            EXPECT_EQ(emu.Faults().tailAfter, -1) << "the reply was cut";
        emu.SetFaults({});
        if (despues)
            despues();
    }
}

} // namespace colatardia
