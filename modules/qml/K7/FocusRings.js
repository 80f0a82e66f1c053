.pragma library

// The FocusRing drawn for `item`: one among the children of the item or of
// its nearest parents whose target is the item; null when it has none.
function ringOf(item) {
    for (var p = item, level = 0; p && level < 3; p = p.parent, ++level) {
        for (var i = 0; i < p.children.length; ++i) {
            var c = p.children[i]
            if (c.isFocusRing === true && c.target() === item)
                return c
        }
    }
    return null
}
