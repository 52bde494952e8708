// A card atlas made in code for the card tests: every shape the standard deck names, each on a
// rectangle of its own, on one texture unless a test moves some to another.
#pragma once

#include <memory>
#include <string>

#include "bonus/cards/card_model.h"
#include "core/log.h"

namespace sundral::test {

struct CardFixture {
    std::shared_ptr<Texture> atlasTexture = Named("atlas");
    std::shared_ptr<cards::CardAtlasModel> atlas = std::make_shared<cards::CardAtlasModel>();
    std::shared_ptr<cards::CardStockModel> stock = std::make_shared<cards::CardStockModel>();
    Log log;

    static std::shared_ptr<Texture> Named(std::string name) {
        auto t = std::make_shared<Texture>();
        t->name = std::move(name);
        t->width = t->height = 1024;
        return t;
    }

    CardFixture() {
        log.SetEchoToStderr(false);
        atlas->name = "TestAtlas";
        int slot = 0;
        auto add = [&](std::string id) {
            // a grid of 8 x 8 cells, one shape a cell
            const float x = float(slot % 8) / 8, y = float(slot / 8) / 8;
            atlas->ShapeList.push_back({std::move(id), atlasTexture, {x, y}, {x + 0.125f, y + 0.125f}});
            ++slot;
        };
        add("Paper");
        add("Back");
        for (auto suit : cards::kStandardSuits) add(std::string(suit));
        for (auto rank : cards::kStandardRanks) add(std::string(rank));
        for (auto prefix : cards::kCourtPrefixes)
            for (auto court : {"Jack", "Queen", "King"}) add(std::string(prefix) + court);
        stock->Smooth = 2;
        stock->Paper = "Paper";
        stock->Back = "Back";
        stock->Size = {2.5f, 3.5f};
        stock->CornerSize = 0.25f;
        stock->Border = {0.25f, 0.25f};
        stock->DefaultMaterial = Material::Create("Unlit/Transparent");
        stock->DefaultMaterial->cullBack = true;
    }

    // Puts the shape on a texture of its own.
    void MoveToTexture(const std::string& id, std::shared_ptr<Texture> texture) {
        for (auto& s : atlas->ShapeList)
            if (s.Id == id) s.Image = texture;
    }

    std::shared_ptr<cards::CardDef> Def(std::string text, std::string symbol, int pattern, std::string image = {}) {
        auto d = std::make_shared<cards::CardDef>(atlas, stock, std::move(text), std::move(symbol), pattern);
        d->Image = std::move(image);
        return d;
    }

    size_t Errors() const {
        size_t n = 0;
        for (const auto& l : log.Lines()) n += l.level == LogLevel::Error;
        return n;
    }
};

}  // namespace sundral::test
