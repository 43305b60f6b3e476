#pragma once

#include "typeadapter.h"

namespace ferovine {

class BoxStore;

// Record type ids of the program's records; on disk their values begin with
// the kind 32 + id.
namespace RecordTypeId {
inline constexpr int Game = 1;
inline constexpr int LottoCard = 2;
inline constexpr int Prize = 3;
inline constexpr int PrizeStatus = 4;
} // namespace RecordTypeId

// A record is written as its field count, then index and value of every
// field from 0. Reading keeps the last value given for an index, ignores
// unknown indices and throws a type error for a missing required field or a
// value of the wrong kind.
class GameAdapter : public TypeAdapter {
public:
    int typeId() const override { return RecordTypeId::Game; }
    std::type_index type() const override;
    void write(ValueWriter &writer, const Value &value) const override;
    Value read(ValueReader &reader) const override;
};

class LottoCardAdapter : public TypeAdapter {
public:
    int typeId() const override { return RecordTypeId::LottoCard; }
    std::type_index type() const override;
    void write(ValueWriter &writer, const Value &value) const override;
    Value read(ValueReader &reader) const override;
    std::optional<BoxLink> *boxLink(const Value &value) const override;
};

class PrizeAdapter : public TypeAdapter {
public:
    int typeId() const override { return RecordTypeId::Prize; }
    std::type_index type() const override;
    void write(ValueWriter &writer, const Value &value) const override;
    Value read(ValueReader &reader) const override;
    std::optional<BoxLink> *boxLink(const Value &value) const override;
};

// One byte: 0 draft, 1 pending, 2 validated; any other byte reads as draft.
class PrizeStatusAdapter : public TypeAdapter {
public:
    int typeId() const override { return RecordTypeId::PrizeStatus; }
    std::type_index type() const override;
    void write(ValueWriter &writer, const Value &value) const override;
    Value read(ValueReader &reader) const override;
};

// Registers the four adapters in their start-up order: Game, LottoCard,
// Prize, PrizeStatus.
void registerRecordAdapters(BoxStore &store);

} // namespace ferovine
