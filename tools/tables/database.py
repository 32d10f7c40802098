"""The tables under construction, and what the areas share while they fill them."""
from art import Art
from balance import Balance
from schema import TABLES
from sources import DataError, read_records


class Database:
    """Rows by table and key, in the order in which they were added: the game depends on that order."""

    def __init__(self, folder):
        self.folder = folder
        self.tables = {name: {} for name in TABLES}
        self.origins = {}
        self.errors = []
        self.warnings = []
        self.phrased = {}
        self.item_ids = {}
        self._sources = {}
        self._indexes = {}
        self.art = Art(folder)
        self.balance = Balance(self)

    def source(self, name):
        """The records of data/tables/<name>.tsv."""
        if name not in self._sources:
            self._sources[name] = read_records(self.folder / "tables" / f"{name}.tsv")
        return self._sources[name]

    def index(self, name, column="id"):
        """The same records by one of their columns."""
        if (name, column) not in self._indexes:
            self._indexes[name, column] = {record[column]: record for record in self.source(name)}
        return self._indexes[name, column]

    def add(self, table, origin, key, **fields):
        """Adds a row and returns its key. `origin` is the record or text that errors will point at."""
        if key in self.tables[table]:
            self.errors.append(f"{origin.where}: {table} {key} is already defined at {self.origins[table, key]}")
        else:
            self.tables[table][key] = fields
            self.origins[table, key] = origin.where
        return key

    def text(self, key, text):
        """Adds a text and returns its key. Many rows may add the same text under the same key."""
        fields = {"Description": text.ko, "Eng": text.en}
        if self.tables["TextKey"].get(key) != fields:
            if text.phrase and key not in self.tables["TextKey"]:
                self.phrased[key] = text
            self.add("TextKey", text, key, **fields)
        return key

    def phrase(self, phrase_id, /, **slots):
        """A pattern of phrases.tsv with its slots filled."""
        phrases = self.index("phrases")
        if phrase_id not in phrases:
            raise DataError(self.folder / "tables" / "phrases.tsv", f"there is no phrase '{phrase_id}'")
        return phrases[phrase_id].text("text").fill(**slots)._replace(phrase=(phrase_id, slots))

    def item_key(self, record, name):
        """The key that an id such as "gold", or a plain number, stands for."""
        return int(name) if name.isdigit() else record.lookup(name, self.item_ids, "item")

    def bundle(self, record, column):
        """The (item key, count) pairs of a cell such as "gold*500 10001*1"."""
        pairs = []
        for word in record.words(column):
            name, _, count = word.partition("*")
            if not count.isdigit():
                raise DataError(record.where, f"'{word}' should read item*count")
            pairs.append((self.item_key(record, name), int(count)))
        return pairs

    def reward(self, origin, key, bundle, exp=0, rate=100):
        """Adds a Reward row that pays the whole bundle, and returns its key."""
        return self.add("Reward", origin, key, ItemKey=[item for item, _ in bundle],
                        ItemQty=[count for _, count in bundle], ItemRate=[rate] * len(bundle),
                        Reward_Types=[1] * len(bundle), Exp=exp)

    def price(self, origin, key, goods, amount, items=(), **fields):
        """Adds an InGamePrice row of some goods and (item id, count) pairs, and returns its key."""
        return self.add("InGamePrice", origin, key, demandGoodsType=self.item_key(origin, goods),
                        demandGoodsQty=amount, demandItemKey=[self.item_key(origin, item) for item, _ in items],
                        demandItemQty=[count for _, count in items], **fields)
