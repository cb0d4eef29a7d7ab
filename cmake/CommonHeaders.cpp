// Nothing of its own: the target only carries the headers that every library and suite share,
// compiled once.
