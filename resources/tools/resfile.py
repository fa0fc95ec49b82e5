"""Reads the resources of the built library for the resource tests: from ZTRSRC.dll
through pefile, or from the compiled ZTRSRC.res. Gives {(type, name): (language, bytes)},
where type and name are numbers or upper-case strings."""
import struct


def _res_name(data, pos):
    if struct.unpack_from("<H", data, pos)[0] == 0xFFFF:
        return struct.unpack_from("<H", data, pos + 2)[0], pos + 4
    chars = []
    while True:
        (c,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if c == 0:
            return "".join(chars).upper(), pos
        chars.append(chr(c))


def from_res(path):
    data = open(path, "rb").read()
    out, pos = {}, 0
    while pos + 8 <= len(data):
        size, header = struct.unpack_from("<II", data, pos)
        kind, p = _res_name(data, pos + 8)
        name, p = _res_name(data, p)
        p = (p + 3) & ~3
        language = struct.unpack_from("<H", data, p + 6)[0]
        if size or kind:
            out[(kind, name)] = (language, data[pos + header:pos + header + size])
        pos = (pos + header + size + 3) & ~3
    return out


def from_dll(path):
    import pefile
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    out = {}
    for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
        kind_id = str(kind.name).upper() if kind.name is not None else kind.id
        for name in kind.directory.entries:
            name_id = str(name.name).upper() if name.name is not None else name.id
            for lang in name.directory.entries:
                entry = lang.data.struct
                blob = pe.get_data(entry.OffsetToData, entry.Size)
                out[(kind_id, name_id)] = (lang.id, blob)
    return out


def load(path):
    with open(path, "rb") as f:
        is_pe = f.read(2) == b"MZ"
    return from_dll(path) if is_pe else from_res(path)
