// Builds the shape-type tables from shape_types.def and literal lists.
#include "shape/geometry/shape_type.h"

#include "shape/geometry/point.h"

namespace NRR {
namespace Recognition {

namespace {

// Ids are cast without a range check, so the literal list has to hold valid ids. A repeated id
// collapses into one element.
std::set<ShapeType> setOfIds(std::initializer_list<int> ids)
{
    std::set<ShapeType> out;
    for (int id : ids) {
        out.insert(shapeTypeFromId(id));
    }
    return out;
}

// The flags column of shape_types.def.
enum : unsigned { NoFlags = 0, KeepsAspect = 1, Corners = 2 };

// The result is filled by position, so the order here must match the field order of
// ShapeTypeFacts. Each flag is one bit: a flags value of 3 sets both booleans, and 1 sets just the
// first.
constexpr ShapeTypeFacts makeFacts(int vertices, int middles, LinkOutline outline, ReferenceEdgeRule edge,
                                   unsigned flags)
{
    return {vertices, middles, outline, edge, (flags & KeepsAspect) != 0, (flags & Corners) != 0};
}

// The id column is ignored in this expansion, so a row's place in the array is its place in the
// .def file. The two assertions below make that place equal to the id.
constexpr ShapeTypeFacts factsById[] = {
#define SHAPE_TYPE(enumerator, id, name, vertices, middles, outline, edge, flags) \
    makeFacts(vertices, middles, LinkOutline::outline, ReferenceEdgeRule::edge, flags),
#include "shape/geometry/shape_types.def"
#undef SHAPE_TYPE
};
static_assert(sizeof(factsById) / sizeof(factsById[0]) == ShapeTypeCount, "one row per type");

constexpr int rowIds[] = {
#define SHAPE_TYPE(enumerator, id, ...) id,
#include "shape/geometry/shape_types.def"
#undef SHAPE_TYPE
};

// Runs at compile time inside the assertion below. The index stays in bounds because rowIds
// expands the same rows as factsById, whose length has just been checked. A row moved or inserted
// out of order stops the build instead of giving a type the facts of its neighbour.
constexpr bool rowsInIdOrder()
{
    for (int i = 0; i < ShapeTypeCount; ++i) {
        if (rowIds[i] != i) {
            return false;
        }
    }
    return true;
}
static_assert(rowsInIdOrder(), "the rows of shape_types.def are in id order, so that a row is found by id");

// Has static storage, so shapeTypeFacts can return a reference to it for an id with no row.
constexpr ShapeTypeFacts unlistedFacts =
    makeFacts(-1, -1, LinkOutline::None, ReferenceEdgeRule::Edge01, NoFlags);

// Forces every table to exist once the library is loaded, so that no later call builds one.
struct TablesAtLoad {
    // The calls are made for their side effect of building each function-local static. None of
    // these tables reads another, so their order is free; a new table should be added here to keep
    // later calls free of building.
    TablesAtLoad()
    {
        shapeTypeNames();
        supportedShapeTypes();
        defaultDisabledShapeTypes();
        allShapeTypes();
        axisAngles();
        rejectedConnectorTypes();
        rejectedConnectorPointTypes();
    }
} const tablesAtLoad;

}  // namespace

const std::map<ShapeType, std::string>& shapeTypeNames()
{
    static const std::map<ShapeType, std::string> names = {
#define SHAPE_TYPE(enumerator, id, name, ...) {ShapeType::enumerator, name},
#include "shape/geometry/shape_types.def"
#undef SHAPE_TYPE
    };
    return names;
}

const ShapeTypeFacts& shapeTypeFacts(ShapeType type)
{
    const std::int32_t id = shapeTypeId(type);
    // The enum has a fixed underlying type and can hold any 32-bit value, so the id is tested
    // before it is used as an index. Ids -1 and 109 both get unlistedFacts, while 108 gets the
    // last row.
    return id >= 0 && id < ShapeTypeCount ? factsById[id] : unlistedFacts;
}

std::string shapeTypeName(ShapeType type)
{
    const auto& names = shapeTypeNames();
    const auto it = names.find(type);
    return it == names.end() ? std::string() : it->second;
}

const std::set<ShapeType>& supportedShapeTypes()
{
    // Written as ids, so the gaps matter: 0, 17, 26 and 32, for example, are valid types that are
    // not in the set.
    static const std::set<ShapeType> types = setOfIds({
        1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,  15,  16,  18,  19,  20,  21,  22, 23,
        24, 25, 27, 28, 29, 30, 31, 33, 34, 35, 36, 37, 50, 51,  53,  54,  55,  67,  68,  71,  77, 80,
        81, 83, 84, 90, 92, 93, 95, 96, 97, 98, 99, 100, 101, 102, 103, 104, 105, 106, 107, 108,
    });
    return types;
}

const std::set<ShapeType>& defaultDisabledShapeTypes()
{
    static const std::set<ShapeType> types = {
        ShapeType::Polygon, ShapeType::Polyline, ShapeType::SandGlass, ShapeType::Pie, ShapeType::ConcaveArrow,
        ShapeType::Hexagram, ShapeType::Chord, ShapeType::HalfCircle, ShapeType::Angle,
    };
    return types;
}

const std::set<ShapeType>& allShapeTypes()
{
    static const std::set<ShapeType> types = [] {
        std::set<ShapeType> all;
        for (int id = 0; id < ShapeTypeCount; ++id) {
            // Ids come in ascending order, which is also the order of the set, so the end hint is
            // right each time and spares a search.
            all.insert(all.end(), shapeTypeFromId(id));
        }
        return all;
    }();
    return types;
}

const std::vector<float>& axisAngles()
{
    // Zero and a full turn are the same direction but are both listed, so that an angle just under
    // 2*pi has a close entry instead of being measured against 0.
    static const std::vector<float> angles = {0.0f, HalfPiF, PiF, ThreeHalvesPiF, TwoPiF};
    return angles;
}

const std::vector<int>& rejectedConnectorTypes()
{
    static const std::vector<int> types;
    return types;
}

const std::vector<int>& rejectedConnectorPointTypes()
{
    static const std::vector<int> types;
    return types;
}

}  // namespace Recognition
}  // namespace NRR
