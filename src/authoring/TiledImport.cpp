/*
 * Turns an orthogonal Tiled map into a level document and its text. ImportTiledMap validates the
 * map, reads and sorts the tilesets, applies the map properties, then goes through the visible
 * layers: tile layers become merged rectangles and objects become prefab placements, all appended
 * to the Importer's one list of children. Pixels become tile units and y is turned from down to up
 * along the way. Bad input throws a ContentError that says where it was found, and RunImportTiled
 * prints it. FormatLevelJson lays out the finished document, which is written only once the whole
 * conversion has succeeded.
 */
#include "authoring/TiledImport.h"

#include "engine/AtomicFile.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <set>
#include <vector>

namespace Authoring {

using nlohmann::json;
using ojson = nlohmann::ordered_json; // level files keep their keys in the order written

namespace {

// Tiled keeps the flip and rotation flags in the top bits of a tile id.
constexpr std::uint32_t TileIdMask = 0x0fffffffu;
// Applies to each side, so a tile layer holds at most 2000 x 2000 = 4,000,000 entries.
constexpr int MaxMapSide = 2000;
// The component that follows a polyline's points unless the object names another.
constexpr const char* DefaultPathComponent = "MovingController";

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw Engine::ContentError(where + ": " + what);
}

// Rounded to 1/1000 of a unit: pixel maths must not leave 2.9999999 in a level file.
double Tidy(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    // Negative zero compares equal to 0 and leaves as plain 0.0; rounding -0.0004 would otherwise
    // give -0.0.
    return r == 0 ? 0.0 : r;
}

// Whole numbers are written as such: [3, 0.5], not [3.0, 0.5].
ojson Num(double v) {
    double t = Tidy(v);
    // The limit keeps the value well inside the range of long long before the cast; larger whole
    // numbers stay floating point.
    if (t == std::floor(t) && std::abs(t) < 1e9)
        return static_cast<long long>(t);
    return t;
}

ojson Vec(double x, double y) {
    return ojson::array({Num(x), Num(y)});
}

// The name becomes a file name in the prefab directory, so separators and dots are refused:
// "../Saw" and "Saw.json" both fail.
bool PlainName(const std::string& s) {
    return !s.empty() && s.find_first_of("/\\.") == std::string::npos;
}

// Only an absent field takes the fallback; one of the wrong type, or not finite, fails. Callers
// that need the field pass a fallback their own range check rejects, such as 0 for firstgid or -1
// for a tile id.
double Number(const json& obj, const char* field, const std::string& where, double fallback) {
    auto it = obj.find(field);
    if (it == obj.end())
        return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        Fail(where, std::string("'") + field + "' must be a number");
    return it->get<double>();
}

// A missing field and one that is not a string both come back empty, so callers test for empty to
// catch either.
std::string Text(const json& obj, const char* field) {
    auto it = obj.find(field);
    return it != obj.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// What a tile stands for, from its tileset's custom properties.
struct TileKind {
    std::string sprite;
    double friction = 0.4;
    bool solid = true;
    bool slow = false; ///< a slowing surface
    std::string layer = "Ground";
    int sortingOrder = 0;
};

// One tileset as the map refers to it. Ids in a layer are global: local id = gid - firstGid.
struct Tileset {
    std::uint32_t firstGid = 0;
    // Zero means the size is not known, and Kind then does no upper range check.
    std::uint32_t count = 0;
    std::string name;
    std::map<std::uint32_t, TileKind> tiles; ///< by local id
    TileKind fallback;                       ///< tiles without their own entry
};

// Tiled's typed properties as a name -> value map (colours made #rrggbbaa, files reduced to
// their names, object references to the placed object's id).
json PropertyValue(const json& p, const std::string& where) {
    std::string type = Text(p, "type");
    // The conditional makes a temporary copy, or null when "value" is absent, and binding it to a
    // const reference keeps it alive until the function returns.
    const json& v = p.contains("value") ? p["value"] : json();
    if (type == "object") {
        if (!v.is_number_integer())
            Fail(where, "an object property needs an object");
        long long id = v.get<long long>();
        // Must be built the same way as the "id" written in Object: a reference to object 12
        // becomes "t12". Id 0 means no object and gives null, which Object skips.
        return id == 0 ? json() : json("t" + std::to_string(id));
    }
    if (type == "color") {
        // Tiled writes #aarrggbb (or #rrggbb).
        std::string c = v.is_string() ? v.get<std::string>() : "";
        // Moves alpha from the front to the back: "#80ff0000" becomes "#ff000080".
        if (c.size() == 9 && c[0] == '#')
            return "#" + c.substr(3) + c.substr(1, 2);
        if (c.size() == 7 && c[0] == '#')
            return c;
        return json(); // Tiled's "no colour"
    }
    if (type == "file") {
        std::string f = v.is_string() ? v.get<std::string>() : "";
        // Drops the directories, as "../art/wall.png" is relative to the map and not to the game's
        // content: only "wall.png" remains.
        return std::filesystem::path(f).filename().string();
    }
    if (type == "class") {
        // Members are copied as they stand. The conversions above work on typed properties, so a
        // colour or file inside a class value is not rewritten.
        json out = json::object();
        if (v.is_object())
            for (const auto& [k, member] : v.items())
                out[k] = member;
        return out;
    }
    // Tiled leaves out the type of a string property, so an empty type is read as a string.
    if (type == "string" || type.empty()) {
        std::string s = v.is_string() ? v.get<std::string>() : "";
        // Lists and points have no Tiled type of their own: "[1, 2]" is written as JSON.
        if (!s.empty() && (s.front() == '[' || s.front() == '{')) {
            try {
                return Engine::ParseJson(s, where, {.maxBytes = 1u << 16, .maxDepth = 8});
            } catch (const Engine::ContentError& e) {
                // Thrown again with the property's place in front, so the author learns that the
                // opening bracket is what made the text count as JSON.
                Fail(where, std::string("a value starting with '") + s.front() + "' must be JSON (" +
                                e.what() + ")");
            }
        }
        return s;
    }
    return v; // bool, int, float
}

// Keeps the order of the list and any repeated names; where callers assign by name, the later
// entry wins.
std::vector<std::pair<std::string, json>> Properties(const json& holder, const std::string& where) {
    std::vector<std::pair<std::string, json>> out;
    auto it = holder.find("properties");
    if (it == holder.end())
        return out;
    if (!it->is_array())
        Fail(where, "'properties' must be a list");
    for (const json& p : *it) {
        std::string name = p.is_object() ? Text(p, "name") : "";
        if (name.empty())
            Fail(where, "a property without a name");
        out.emplace_back(name, PropertyValue(p, where + ", property '" + name + "'"));
    }
    return out;
}

// `kind` arrives as a copy of the defaults and is overridden piece by piece. ReadTileset uses this
// twice: for the tileset itself, starting from TileKind{}, and for each tile, starting from the
// tileset's result.
TileKind ReadTileKind(const json& holder, TileKind kind, const std::string& where) {
    // Read before the properties, so an explicit "sprite" property wins over the image's file
    // name.
    if (auto image = Text(holder, "image"); !image.empty())
        kind.sprite = std::filesystem::path(image).filename().string();
    for (const auto& [name, value] : Properties(holder, where)) {
        std::string w = where + ", property '" + name + "'";
        // Name and type are tested together, so a known name with a value of the wrong type falls
        // through to the failure at the end, just as an unknown name does.
        if (name == "sprite" && value.is_string())
            kind.sprite = value.get<std::string>();
        else if (name == "friction" && value.is_number())
            kind.friction = value.get<double>();
        else if (name == "solid" && value.is_boolean())
            kind.solid = value.get<bool>();
        else if (name == "slow" && value.is_boolean())
            kind.slow = value.get<bool>();
        else if (name == "layer" && value.is_string())
            kind.layer = value.get<std::string>();
        else if (name == "sortingOrder" && value.is_number_integer())
            kind.sortingOrder = value.get<int>();
        else
            Fail(w, "tiles know sprite (string), friction (float), solid (bool), slow (bool), layer (string) "
                    "and sortingOrder (int)");
    }
    // The default 0.4 is taken to mean that no friction was chosen: a slow tile still at 0.4 gets
    // 0.05, while one set to 0.2 keeps it.
    if (kind.slow && kind.friction == 0.4)
        kind.friction = 0.05;
    return kind;
}

Tileset ReadTileset(const json& ref, const std::string& source, const std::filesystem::path& mapDir) {
    Tileset ts;
    std::string where = source + ": tileset";
    double first = Number(ref, "firstgid", where, 0);
    if (first < 1)
        Fail(where, "'firstgid' must be 1 or more");
    // firstgid belongs to the map's reference, so it is read from `ref` before `doc` may be
    // replaced by the external file, which does not know it.
    ts.firstGid = static_cast<std::uint32_t>(first);
    json doc = ref;
    std::string file = Text(ref, "source");
    if (!file.empty()) {
        std::filesystem::path path = mapDir / file;
        if (path.extension() != ".tsj" && path.extension() != ".json")
            Fail(where + " '" + file + "'", "save the tileset as JSON (.tsj); TSX is not read");
        // From here on the tileset file is the source, and `where` follows it so that messages
        // name the file to be fixed.
        doc = Engine::ReadJsonFile(path, {.maxBytes = 4u << 20, .maxDepth = 32});
        where = path.string();
    }
    ts.name = Text(doc, "name");
    where += " '" + ts.name + "'";
    ts.count = static_cast<std::uint32_t>(Number(doc, "tilecount", where, 0));
    // Must come before the tiles, each of which starts from a copy of it and then applies its own
    // entry.
    ts.fallback = ReadTileKind(doc, TileKind{}, where);
    if (auto tiles = doc.find("tiles"); tiles != doc.end() && tiles->is_array())
        for (const json& t : *tiles) {
            double id = Number(t, "id", where, -1);
            if (id < 0)
                Fail(where, "a tile without an id");
            ts.tiles[static_cast<std::uint32_t>(id)] =
                ReadTileKind(t, ts.fallback, where + ", tile " + std::to_string(static_cast<long long>(id)));
            // Ids can have gaps, so the number of tiles may be lower than the highest id: with a
            // tilecount of 3 and ids 0, 1 and 7, the count is raised to 8 and id 7 stays in range.
            ts.count = std::max(ts.count, static_cast<std::uint32_t>(id) + 1);
        }
    return ts;
}

// Collects the level's children while the layers are read. `source` and `prefabDir` are references
// and must outlive it, and the size, the tile size and the sorted tilesets have to be in place
// before TileLayer or Object is called.
struct Importer {
    const std::string& source;
    const std::filesystem::path& prefabDir;
    int width = 0, height = 0;
    double tileW = 1, tileH = 1;
    std::vector<Tileset> tilesets{};
    ojson children = ojson::array();
    // Covers the whole map and not one layer, because the "t" ids built from these numbers share
    // one document.
    std::set<long long> objectIds{};

    const TileKind& Kind(std::uint32_t gid, const std::string& where) const {
        // Relies on the tilesets being sorted by firstGid: going backwards, the first one that
        // starts at or below the gid owns it. With starts of 1 and 101, gid 105 belongs to the
        // second as local id 4.
        for (auto it = tilesets.rbegin(); it != tilesets.rend(); ++it)
            if (gid >= it->firstGid) {
                std::uint32_t local = gid - it->firstGid;
                if (auto t = it->tiles.find(local); t != it->tiles.end())
                    return t->second;
                // An id past the end of its tileset fails instead of falling to an earlier one,
                // whose range ends where this tileset begins.
                if (it->count && local >= it->count)
                    break;
                return it->fallback;
            }
        Fail(where, "tile " + std::to_string(gid) + " belongs to no tileset");
    }

    // Solid tiles of one kind merged into rectangles: the widest run of a row first, then as
    // many rows below as repeat it exactly.
    void TileLayer(const json& layer, const std::string& where) {
        if (layer.contains("chunks") || Text(layer, "encoding") == "base64")
            Fail(where, "write tile layers as CSV in a fixed-size map (not infinite, not base64)");
        const json& data = layer.contains("data") ? layer["data"] : json();
        // Every index below is computed from width and height, so the length must match exactly.
        // The cast makes the product a size_t.
        if (!data.is_array() || data.size() != static_cast<std::size_t>(width) * height)
            Fail(where, "'data' must hold width x height tiles");
        std::vector<std::uint32_t> gids(data.size());
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (!data[i].is_number_unsigned() && !data[i].is_number_integer())
                Fail(where, "tile " + std::to_string(i) + " is not a number");
            // The flags are dropped, so a flipped tile counts as its plain one and merges with it:
            // 0x80000005 becomes 5.
            gids[i] = static_cast<std::uint32_t>(data[i].get<std::uint64_t>()) & TileIdMask;
        }
        std::string layerName = Text(layer, "name");
        // Marks cells already covered by a rectangle, so that no cell ends up in two.
        std::vector<bool> done(gids.size(), false);
        int made = 0;
        auto at = [&](int col, int row) { return static_cast<std::size_t>(row) * width + col; };
        for (int row = 0; row < height; ++row)
            for (int col = 0; col < width; ++col) {
                std::uint32_t gid = gids[at(col, row)];
                if (gid == 0 || done[at(col, row)])
                    continue;
                int w = 1;
                // Merging compares gids and not properties: two ids with identical settings stay
                // apart, and tiles that are not solid merge too.
                while (col + w < width && gids[at(col + w, row)] == gid && !done[at(col + w, row)])
                    ++w;
                int h = 1;
                // Only the cells beneath the run are compared, so a lower row may continue past
                // it. Take rows 5 5 5 0, 5 5 5 0 and 5 5 0 0: the first rectangle is 3 wide and 2
                // high, and the last row becomes its own, 2 wide and 1 high.
                for (; row + h < height; ++h) {
                    bool same = true;
                    for (int c = col; c < col + w && same; ++c)
                        same = gids[at(c, row + h)] == gid && !done[at(c, row + h)];
                    if (!same)
                        break;
                }
                for (int r = row; r < row + h; ++r)
                    for (int c = col; c < col + w; ++c)
                        done[at(c, r)] = true;
                const TileKind& kind = Kind(gid, where);
                if (kind.sprite.empty())
                    Fail(where,
                         "tile " + std::to_string(gid) + " has no picture (an image or a 'sprite' property)");
                // The position is the rectangle's centre, with rows counted from the top turned
                // into y upwards. In a map 10 high, col 4, row 2, w 2, h 3 gives x = 4 + 1 = 5 and
                // y = 10 - 2 - 1.5 = 6.5.
                ojson obj = {{"name", layerName + " " + std::to_string(++made)},
                             {"layer", kind.layer},
                             {"position", Vec(col + w / 2.0, height - row - h / 2.0)}};
                ojson comps = ojson::array();
                // Collider and sprite share the size w x h in tiles, so the merged rectangle
                // covers the same area as the cells it replaces.
                if (kind.solid)
                    comps.push_back(
                        {{"type", "BoxCollider2D"}, {"size", Vec(w, h)}, {"friction", Num(kind.friction)}});
                comps.push_back({{"type", "SpriteRenderer"},
                                 {"sprite", kind.sprite},
                                 {"drawMode", "Tiled"},
                                 {"size", Vec(w, h)},
                                 {"sortingOrder", kind.sortingOrder}});
                if (kind.slow)
                    comps.push_back({{"type", "SpeedChangingSurface"}});
                obj["components"] = std::move(comps);
                children.push_back(std::move(obj));
            }
    }

    void Object(const json& o, const std::string& layerWhere) {
        long long id = static_cast<long long>(Number(o, "id", layerWhere, 0));
        std::string type = Text(o, "type");
        if (type.empty())
            type = Text(o, "class"); // Tiled 1.9 renamed the field
        std::string name = Text(o, "name");
        std::string where =
            layerWhere + ", object " + std::to_string(id) + (name.empty() ? "" : " ('" + name + "')");
        // An absent id reads as 0, so a second object without one fails here as well.
        if (!objectIds.insert(id).second)
            Fail(where, "two objects share this id");
        if (o.contains("template"))
            Fail(where, "object templates are not read; detach the object from its template");
        if (!PlainName(type))
            Fail(where, "its class (type) must name a prefab of content/prefabs");
        if (!std::filesystem::exists(prefabDir / (type + ".json")))
            Fail(where, "no prefab '" + type + "' (" + (prefabDir / (type + ".json")).string() + ")");

        // Pixels are divided by the tile size, so one tile is one unit, as in TileLayer.
        double x = Number(o, "x", where, 0) / tileW, y = Number(o, "y", where, 0) / tileH;
        double w = Number(o, "width", where, 0) / tileW, h = Number(o, "height", where, 0) / tileH;
        double rotation = Number(o, "rotation", where, 0);
        // These have no extent to take a centre from, so x and y are the position itself. For a
        // polyline or polygon that is also the origin its points are relative to.
        bool point =
            o.value("point", false) || o.contains("polyline") || o.contains("polygon") || (w == 0 && h == 0);
        double cx = x, cy = y; // Tiled coordinates (y down) of the object's centre
        if (!point) {
            // Rectangles hang from their top-left corner, tile objects stand on their bottom-left;
            // both turn about that corner (clockwise, as y points down).
            double hx = w / 2, hy = o.contains("gid") ? -h / 2 : h / 2;
            // Turns the offset from corner to centre. A rectangle at (2, 3), 4 wide and 2 high,
            // has the offset (2, 1); at 90 degrees that becomes (-1, 2), so the centre is (1, 5).
            double rad = rotation * 3.14159265358979323846 / 180.0;
            cx = x + hx * std::cos(rad) - hy * std::sin(rad);
            cy = y + hx * std::sin(rad) + hy * std::cos(rad);
        }
        ojson placed = {{"prefab", type}, {"id", "t" + std::to_string(id)}};
        if (!name.empty())
            placed["name"] = name;
        placed["position"] = Vec(cx, height - cy);
        // Turning y upwards reverses the sense of rotation, hence the sign.
        if (rotation != 0)
            placed["rotation"] = Num(-rotation);

        // Component fields are gathered apart from `placed` and attached at the end, since
        // properties, indexed lists and path points all add to them.
        ojson fields = ojson::object();
        std::string pathComponent = DefaultPathComponent;
        bool keepPosition = false;
        // The inner map sorts by index, so list entries may appear among the properties in any
        // order.
        std::map<std::string, std::map<std::string, std::map<int, ojson>>> indexed; // key -> field -> [i]
        for (auto& [prop, value] : Properties(o, where)) {
            std::string pw = where + ", property '" + prop + "'";
            if (value.is_null())
                continue; // an object property set to no object, a colour left unset: the prefab's own

            if (prop == "prefabPosition") {
                // The crew lives in the pads' own world: the prefab knows where, the map does not.
                if (!value.is_boolean())
                    Fail(pw, "expected true or false");
                keepPosition = value.get<bool>();
                continue;
            }
            // Only remembered here. The points are handled after the loop, so it does not matter
            // where this property stands in the list.
            if (prop == "pathComponent") {
                if (!value.is_string() || value.get<std::string>().empty())
                    Fail(pw, "expected a component type");
                pathComponent = value.get<std::string>();
                continue;
            }
            auto dot = prop.rfind('.');
            if (dot == std::string::npos) {
                // Names without a dot belong to the placed object itself and are written beside
                // its position, not under "fields".
                static const std::set<std::string> objectFields = {"tag", "layer", "active", "scale"};
                if (!objectFields.count(prop))
                    Fail(pw, "name the component and its field, as in Saw.speed (or use tag, layer, "
                             "active, scale)");
                placed[prop] = value;
                continue;
            }
            // Splits at the last dot, so the component part may contain dots itself: "a.b.c" gives
            // the key "a.b" and the field "c".
            std::string key = prop.substr(0, dot), field = prop.substr(dot + 1);
            if (key.empty() || field.empty())
                Fail(pw, "expected Component.field");
            // "Switcher.actions[1]": one entry of a list, for lists of references.
            if (auto open = field.find('['); open != std::string::npos && field.back() == ']') {
                int index = -1;
                try {
                    // For "actions[1]" the bracket is at 7 and the length is 10, so one character
                    // is taken: "1". If stoi throws, the index stays -1 and the range check below
                    // refuses it.
                    index = std::stoi(field.substr(open + 1, field.size() - open - 2));
                } catch (const std::exception&) {
                }
                if (index < 0 || index > 255)
                    Fail(pw, "the index in [..] must be 0..255");
                indexed[key][field.substr(0, open)][index] = value;
                continue;
            }
            fields[key][field] = value;
        }
        for (auto& [key, lists] : indexed)
            for (auto& [field, entries] : lists) {
                ojson list = ojson::array();
                int expect = 0;
                for (auto& [i, v] : entries) {
                    // The entries come sorted, so counting along finds the first hole: with [0]
                    // and [2], the second entry meets an expected 1 and fails.
                    if (i != expect++)
                        Fail(where + ", property '" + key + "." + field + "'",
                             "list entries must be numbered from [0] without gaps");
                    list.push_back(v);
                }
                fields[key][field] = std::move(list);
            }
        for (const char* shape : {"polyline", "polygon"})
            if (auto pts = o.find(shape); pts != o.end()) {
                ojson waypoints = ojson::array();
                for (const json& p : *pts)
                    waypoints.push_back(
                        Vec(Number(p, "x", where, 0) / tileW, -Number(p, "y", where, 0) / tileH));
                fields[pathComponent]["localWaypoints"] = std::move(waypoints);
                // A polygon is a closed shape, so its path loops unless the object sets "cyclic"
                // on that component itself.
                if (std::string(shape) == "polygon" && !fields[pathComponent].contains("cyclic"))
                    fields[pathComponent]["cyclic"] = true;
            }
        if (keepPosition) {
            // Both keys are removed, not set to zero, so that the placement does not override what
            // the prefab says.
            placed.erase("position");
            placed.erase("rotation");
        }
        if (!fields.empty())
            placed["fields"] = std::move(fields);
        children.push_back(std::move(placed));
    }
};

} // namespace

// Builds the level document from a parsed map. The order matters: the size and the sorted tilesets
// have to be ready before the layers, which use them for every position and tile lookup.
ojson ImportTiledMap(const json& map, const std::string& source, const std::filesystem::path& mapDir,
                     const std::filesystem::path& prefabDir) {
    if (!map.is_object() || Text(map, "type") != "map")
        Fail(source, "not a Tiled map (expected \"type\": \"map\")");
    if (Text(map, "orientation") != "orthogonal")
        Fail(source, "only orthogonal maps become levels");
    if (map.value("infinite", false))
        Fail(source, "an infinite map has no size; switch 'Infinite' off in the map properties");
    Importer im{source, prefabDir};
    // Missing sizes read as 0 and are refused by the range checks below, before anything divides
    // by a tile size.
    im.width = static_cast<int>(Number(map, "width", source, 0));
    im.height = static_cast<int>(Number(map, "height", source, 0));
    im.tileW = Number(map, "tilewidth", source, 0);
    im.tileH = Number(map, "tileheight", source, 0);
    if (im.width < 1 || im.height < 1 || im.width > MaxMapSide || im.height > MaxMapSide)
        Fail(source, "the map must be 1.." + std::to_string(MaxMapSide) + " tiles each way");
    if (im.tileW <= 0 || im.tileH <= 0)
        Fail(source, "tilewidth and tileheight must be positive");
    if (auto ts = map.find("tilesets"); ts != map.end() && ts->is_array())
        for (const json& t : *ts)
            im.tilesets.push_back(ReadTileset(t, source, mapDir));
    // Kind searches from the back and depends on this order, which the map's own list is not
    // required to have.
    std::sort(im.tilesets.begin(), im.tilesets.end(),
              [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });

    ojson doc = {{"version", 1}};
    // The default name is the map's file name without its extension; a "name" property replaces
    // it.
    std::string levelName = std::filesystem::path(source).stem().string();
    bool bounds = true;
    for (const auto& [name, value] : Properties(map, source + ": map")) {
        std::string w = source + ": map property '" + name + "'";
        if (name == "cockroachCount") {
            if (!value.is_number_integer() || value.get<int>() < 1)
                Fail(w, "expected a whole number from 1");
            doc["cockroachCount"] = value;
        } else if (name == "disabledButtons") {
            static const std::set<std::string> pads = {"Left", "Right", "Jump", "Crouch", "Activate"};
            ojson list = ojson::array();
            std::string s = value.is_string() ? value.get<std::string>() : "";
            std::size_t from = 0;
            // Splits at commas. The `<=` lets an empty piece after a trailing comma through, and
            // empty pieces are skipped: "Left, Jump," yields Left and Jump.
            while (from <= s.size()) {
                auto comma = s.find(',', from);
                std::string pad = s.substr(from, comma == std::string::npos ? comma : comma - from);
                // For a piece made only of spaces, find_first_not_of returns npos and erase clears
                // it. In the next line npos + 1 wraps to 0, which does nothing to an empty string.
                pad.erase(0, pad.find_first_not_of(' '));
                pad.erase(pad.find_last_not_of(' ') + 1);
                if (!pad.empty()) {
                    if (!pads.count(pad))
                        Fail(w, "'" + pad +
                                    "' is not a pad that can be switched off (Left, Right, Jump, Crouch, "
                                    "Activate)");
                    list.push_back(pad);
                }
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            doc["disabledButtons"] = std::move(list);
        } else if (name == "name") {
            if (!value.is_string() || value.get<std::string>().empty())
                Fail(w, "expected a text");
            levelName = value.get<std::string>();
        } else if (name == "bounds") {
            if (!value.is_boolean())
                Fail(w, "expected true or false");
            bounds = value.get<bool>();
        } else {
            // Unknown properties fail, so a misspelt name is noticed and not silently ignored.
            Fail(w, "maps know cockroachCount, disabledButtons, name and bounds");
        }
    }

    if (auto layers = map.find("layers"); layers != map.end() && layers->is_array())
        for (const json& layer : *layers) {
            std::string where = source + ": layer '" + Text(layer, "name") + "'";
            std::string type = Text(layer, "type");
            // Tested before the layer's type, so a hidden group or image layer does not stop the
            // import.
            if (!layer.value("visible", true))
                continue; // a hidden layer is the author's scratch space
            if (type == "tilelayer") {
                im.TileLayer(layer, where);
            } else if (type == "objectgroup") {
                if (auto objects = layer.find("objects"); objects != layer.end() && objects->is_array())
                    for (const json& o : *objects)
                        im.Object(o, where);
            } else {
                Fail(where, "only tile and object layers are read (not '" + type + "'; no groups)");
            }
        }

    ojson root = {{"name", levelName}};
    // The bounds span the whole map from (0, 0) to (width, height), in the same units as the
    // children. With "bounds" set to false the root gets no LevelBounds from here.
    if (bounds)
        root["components"] =
            ojson::array({{{"type", "LevelBounds"}, {"min", Vec(0, 0)}, {"max", Vec(im.width, im.height)}}});
    root["children"] = std::move(im.children);
    doc["root"] = std::move(root);
    return doc;
}

std::string ImportTiledFile(const std::filesystem::path& map, const std::filesystem::path& prefabDir) {
    // The map's own directory is passed along because tileset paths in the map are relative to it.
    json doc = Engine::ReadJsonFile(map, {.maxBytes = 16u << 20, .maxDepth = 32});
    return FormatLevelJson(ImportTiledMap(doc, map.string(), map.parent_path(), prefabDir));
}

namespace {

// Appends a value to `out` on one line if it fits and otherwise opens it up one level, so short
// vectors stay together while long lists get a line per entry. The caller has already written the
// indentation of the first line.
void Format(const ojson& v, int indent, std::string& out) {
    constexpr std::size_t LineWidth = 110;
    std::string flat = v.dump();
    // At indent 4 a text of 106 characters still fits and one of 107 is broken up. The key in
    // front and the comma behind are not counted, so a line can run past the width. Scalars and
    // empty containers have nothing to break and are written flat at any length.
    if (flat.size() + static_cast<std::size_t>(indent) <= LineWidth || (!v.is_object() && !v.is_array()) ||
        v.empty()) {
        out += flat;
        return;
    }
    std::string pad(static_cast<std::size_t>(indent) + 2, ' ');
    bool object = v.is_object();
    out += object ? "{\n" : "[\n";
    std::size_t i = 0;
    for (auto it = v.begin(); it != v.end(); ++it, ++i) {
        out += pad;
        // key() is valid only when iterating over an object. Dumping the key as JSON adds the
        // quotes and any escapes.
        if (object)
            out += ojson(it.key()).dump() + ": ";
        Format(*it, indent + 2, out);
        out += i + 1 < v.size() ? ",\n" : "\n";
    }
    out += std::string(static_cast<std::size_t>(indent), ' ') + (object ? "}" : "]");
}

} // namespace

// Formats from indent 0 and ends the text with a newline.
std::string FormatLevelJson(const ojson& doc) {
    std::string out;
    Format(doc, 0, out);
    return out + "\n";
}

// Returns 0 when the level was written, and 2 with a message on `err` when the map is refused or
// the file cannot be written.
int RunImportTiled(const std::filesystem::path& map, const std::filesystem::path& out, std::ostream& err) {
    std::string text;
    try {
        // The text is complete before `out` is touched, so a map that fails to convert leaves an
        // earlier level file as it was.
        text = ImportTiledFile(map, Engine::Paths::ContentDir() / "prefabs");
    } catch (const Engine::ContentError& e) {
        err << "import-tiled: " << e.what() << "\n";
        return 2;
    }
    auto result = Engine::WriteFileAtomically(out, text);
    if (!result.error.empty()) {
        err << "import-tiled: cannot write " << out.string() << ": " << result.error << "\n";
        return 2;
    }
    return 0;
}

} // namespace Authoring
